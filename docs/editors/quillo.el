;;; quillo.el --- Quillo from Emacs: M-x quillo-lookup, F1 on the symbol at point

;; Emacs stays free: `call-process' with destination 0 starts quillo and does not wait for it,
;; nor track it, so quitting Emacs asks nothing about it and the Quillo it may start runs on.

(defun quillo-lookup (word)
  "Look WORD up in the guides of Quillo's library."
  (interactive (list (read-string "Look up in Quillo: " (thing-at-point 'symbol t))))
  (call-process "quillo" nil 0 nil "--lookup" word))

(global-set-key (kbd "<f1>") #'quillo-lookup)

(provide 'quillo)
;;; quillo.el ends here
