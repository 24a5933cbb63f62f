// The look and the keys of a page of a site published by quillo-site. Loaded in the head, so
// that the look the reader chose is set before the page is drawn.
(function () {
  'use strict';
  var root = document.documentElement;
  var key = 'quillo-site-theme';

  function storedTheme() {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null; // storage refused (a private window, or a browser's settings)
    }
  }

  function storeTheme(theme) {
    try {
      if (theme) window.localStorage.setItem(key, theme);
      else window.localStorage.removeItem(key);
    } catch (e) {
      // the choice then lasts for this page only
    }
  }

  if (storedTheme() === 'classic') root.setAttribute('data-theme', 'classic');

  function isClassic() {
    return root.getAttribute('data-theme') === 'classic';
  }

  function typingIn(target) {
    return target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' ||
                      target.isContentEditable);
  }

  // n, p and u follow the links to the next, previous and upper entry; / goes to the search.
  function onKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey || typingIn(event.target)) return;
    if (event.key === '/') {
      var field = document.getElementById('q');
      if (field) {
        event.preventDefault();
        field.focus();
        field.select();
      }
      return;
    }
    var id = { n: 'next', p: 'prev', u: 'up' }[event.key];
    var link = id && document.getElementById(id);
    if (link) {
      event.preventDefault();
      window.location.href = link.href;
    }
  }

  var wordCharacter = /[\p{L}\p{N}\p{Mn}\p{Pc}]/u;

  // Marks each whole-word occurrence of `words` in the text of `block`, without regard to
  // case; the first mark.
  function markWords(block, words) {
    var walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
    var nodes = [];
    for (var node; (node = walker.nextNode());) nodes.push(node);
    var first = null;
    var lowered = words.map(function (w) { return w.toLowerCase(); }).filter(Boolean);
    // A word split by formatting across nodes is not marked: each node is looked at alone.
    for (var n = nodes.length - 1; n >= 0; --n) {
      var text = nodes[n].nodeValue;
      var lower = text.toLowerCase();
      if (lower.length !== text.length) continue;
      var spans = [];
      lowered.forEach(function (w) {
        for (var at = lower.indexOf(w); at >= 0; at = lower.indexOf(w, at + 1)) {
          var before = at > 0 && wordCharacter.test(lower[at - 1]);
          var after = at + w.length < lower.length && wordCharacter.test(lower[at + w.length]);
          if (!before && !after) spans.push([at, at + w.length]);
        }
      });
      // From the last to the first, so that wrapping one leaves the places of the others.
      spans.sort(function (a, b) { return b[0] - a[0]; });
      var limit = text.length;
      spans.forEach(function (span) {
        if (span[1] > limit) return; // overlaps one marked already
        var range = document.createRange();
        range.setStart(nodes[n], span[0]);
        range.setEnd(nodes[n], span[1]);
        var mark = document.createElement('mark');
        range.surroundContents(mark);
        first = mark;
        limit = span[0];
      });
    }
    return first;
  }

  // The hit a search result leads to: "#l5" marks line 5 of a list, "#w:word word" the words
  // in a text.
  function markHit() {
    var hash = decodeURIComponent(window.location.hash.slice(1));
    if (/^l\d+$/.test(hash)) {
      var line = document.getElementById(hash);
      if (line) {
        line.classList.add('hit');
        line.focus();
      }
      return;
    }
    var block = document.querySelector('pre.guide.text');
    if (!hash.startsWith('w:') || !block || block.querySelector('mark')) return;
    var mark = markWords(block, hash.slice(2).split(' '));
    if (mark) mark.scrollIntoView({ block: 'center' });
  }

  document.addEventListener('DOMContentLoaded', function () {
    var button = document.getElementById('theme');
    if (button) {
      var show = function () { button.setAttribute('aria-pressed', String(isClassic())); };
      show();
      button.addEventListener('click', function () {
        if (isClassic()) root.removeAttribute('data-theme');
        else root.setAttribute('data-theme', 'classic');
        storeTheme(isClassic() ? 'classic' : null);
        show();
      });
    }
    document.addEventListener('keydown', onKey);
    markHit();
  });
  window.addEventListener('hashchange', markHit);
})();
