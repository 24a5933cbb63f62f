" Quillo from Vim: :QuilloLookup WORD, K on a word, F1 on the word under the cursor.
" Vim stays free: the look-up runs as a job with no pipes, which Vim does not stop when it
" exits, and the Quillo it may start runs on after Vim has gone. A word Quillo does not find is
" said in a message.
function! s:QuilloEnded(word, job, status) abort
  if a:status != 0
    echomsg 'Quillo: nothing found for ' . a:word . ' (status ' . a:status . ')'
  endif
endfunction

function! s:QuilloLookup(word) abort
  call job_start(['quillo', '--lookup', a:word],
        \ {'stoponexit': '', 'in_io': 'null', 'out_io': 'null', 'err_io': 'null',
        \  'exit_cb': function('s:QuilloEnded', [a:word])})
endfunction

command! -nargs=1 QuilloLookup call s:QuilloLookup(<q-args>)
set keywordprg=:QuilloLookup
nnoremap <silent> <F1> :QuilloLookup <C-R><C-W><CR>
