// The search of a site published by quillo-site: it answers as the reader types, from the
// index in the site's search folder, loading only the parts a query needs. Menu prompts and
// list lines are ranked as the viewer's quick find ranks them (prefix, start of a word,
// substring, then fuzzy; shorter texts first, then library order); words of texts are found
// whole, without regard to case.
(function () {
  'use strict';
  var script = document.currentScript;
  var root = script ? script.src.replace(/assets\/search\.js([?#].*)?$/, '') : '';
  var kMaxResults = 50; // as many as the viewer's quick find shows
  var kMaxTextHits = 50;
  var kFuzzyLineBudget = 200000;
  var kSeparator = '\uffff'; // no code page has it: a match never runs from one text into the next

  var search = window.quilloSearch = { root: root, timings: [], loaded: [] };
  var parts = {}; // by name: { promise, resolve }
  var meta = null;
  var items = null;
  var shards = {};

  function part(name) {
    if (!parts[name]) {
      var entry = {};
      entry.promise = new Promise(function (resolve) {
        entry.resolve = resolve;
        var element = document.createElement('script');
        element.src = root + 'search/' + name + '.js';
        // A part that is missing (a word no text holds) counts as empty.
        element.onerror = function () { resolve(false); };
        search.loaded.push(name);
        document.head.appendChild(element);
      });
      parts[name] = entry;
    }
    return parts[name].promise;
  }

  function loaded(name) {
    if (parts[name]) parts[name].resolve(true);
  }

  // The code page's characters: each one's case class (the character that stands for it), its
  // class number and byte, and which classes are word characters.
  search.meta = function (m) {
    var fold = new Map();
    var number = new Map();
    var byteOf = new Map();
    var word = new Set();
    var next = 0;
    for (var b = 0; b < m.chars.length; ++b) {
      var shown = m.classes[b];
      fold.set(m.chars[b], shown);
      if (!number.has(shown)) {
        number.set(shown, ++next);
        byteOf.set(shown, b);
      }
      if (m.words[b] === '1') word.add(shown);
    }
    var names = new Set();
    for (var p = 0; p < m.parts.length; p += 4) names.add(m.parts.slice(p, p + 4));
    meta = { fold: fold, number: number, byteOf: byteOf, word: word, guides: m.guides, parts: names };
    loaded('meta');
  };

  // The prompts and lines, each guide's as rows: a prompt "text TAB place TAB kind TAB
  // offset"; a list "TAB place TAB offset", then a row for each of its lines, empty for a line
  // of blanks only. Numbers are in base 36.
  search.items = function (guides) {
    var list = { text: [], guide: [], where: [], kind: [], offset: [], line: [], starts: [],
                 folded: '', lo: [], hi: [], byLength: [] };
    var pieces = [];
    var at = 0;
    var add = function (text, g, where, kind, offset, line) {
      var folded = foldText(text);
      list.text.push(text);
      list.guide.push(g);
      list.where.push(where);
      list.kind.push(kind);
      list.offset.push(offset);
      list.line.push(line);
      list.starts.push(at);
      // The classes the text holds, class k as bit k % 64, in two halves.
      var lo = 0;
      var hi = 0;
      for (var i = 0; i < folded.length; ++i) {
        var k = (meta.number.get(folded[i]) || 0) % 64;
        if (k < 32) lo |= 1 << k;
        else hi |= 1 << (k - 32);
      }
      list.lo.push(lo);
      list.hi.push(hi);
      pieces.push(folded);
      at += folded.length + 1;
    };
    guides.forEach(function (rows, g) {
      var where = 0;
      var offset = -1;
      var line = 0;
      rows.split('\n').forEach(function (row) {
        var f = row.split('\t');
        if (row[0] === '\t') {
          where = parseInt(f[1], 36);
          offset = parseInt(f[2], 36);
          line = 0;
        } else if (f.length > 1) {
          add(f[0], g, parseInt(f[1], 36), f[2], parseInt(f[3], 36), 0);
        } else {
          ++line;
          if (row) add(row, g, where, 'l', offset, line);
        }
      });
    });
    list.folded = pieces.join(kSeparator) + kSeparator;
    list.byLength = list.text.map(function (t, i) { return i; });
    list.byLength.sort(function (a, b) { return (list.text[a].length - list.text[b].length) || a - b; });
    items = list;
    loaded('q');
  };

  search.words = function (name, words) {
    shards[name] = words;
    loaded('w/' + name);
  };

  // Each character as its case class; a character of no class (not in the code page) as the
  // separator, which nothing matches.
  function foldText(text) {
    var out = '';
    for (var i = 0; i < text.length; ++i) {
      var c = meta.fold.get(text[i]);
      out += c === undefined ? kSeparator : c;
    }
    return out;
  }

  // The query folded, or null when one of its characters is like none of the code page.
  function foldQuery(text) {
    var out = '';
    for (var i = 0; i < text.length; ++i) {
      var c = text[i];
      var k = meta.fold.get(c);
      if (k === undefined) k = meta.fold.get(c.toLowerCase());
      if (k === undefined) k = meta.fold.get(c.toUpperCase());
      if (k === undefined) return null;
      out += k;
    }
    return out;
  }

  function isWord(c) {
    return meta.word.has(c);
  }

  // The best `limit` candidates by rank, then length, then library order.
  function Best(limit) {
    this.limit = limit;
    this.list = [];
  }
  function before(a, b) {
    return a.rank !== b.rank ? a.rank < b.rank : a.length !== b.length ? a.length < b.length
                                                                         : a.item < b.item;
  }
  Best.prototype.full = function () { return this.list.length === this.limit; };
  Best.prototype.takes = function (rank, length, item) {
    if (this.list.length < this.limit) return true;
    var w = this.list[this.list.length - 1];
    return rank !== w.rank ? rank < w.rank : length !== w.length ? length < w.length : item < w.item;
  };
  Best.prototype.offer = function (c) {
    var list = this.list;
    if (list.length === this.limit && !before(c, list[list.length - 1])) return;
    var i = list.length;
    while (i > 0 && before(c, list[i - 1])) --i;
    list.splice(i, 0, c);
    if (list.length > this.limit) list.pop();
  };

  // The item whose text holds position `at` of the folded texts.
  function itemAt(at) {
    var lo = 0;
    var hi = items.starts.length - 1;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (items.starts[mid] <= at) lo = mid;
      else hi = mid - 1;
    }
    return lo;
  }

  // The marked characters of a fuzzy match: those of `needle` in the folded `text` that the
  // ranking would value most, read as it reads matches: fewest runs of consecutive characters
  // first, then most runs that start a word, then the leftmost. Empty when the text does not
  // hold them in order. A text too long to weigh every placing in gets each character where it
  // first comes.
  var kMostWeighed = 1 << 20;
  function bestFuzzyPositions(text, needle) {
    var n = text.length;
    var m = needle.length;
    var positions = [];
    var p;
    if (m * n > kMostWeighed) {
      for (p = 0; p < n && positions.length < m; ++p)
        if (text[p] === needle[positions.length]) positions.push(p);
      return positions.length < m ? [] : positions;
    }
    // Every run but the first is worth less than all the word starts together could give.
    var runValue = m + 1;
    var startsWord = function (at) {
      return isWord(text[at]) && (at === 0 || !isWord(text[at - 1])) ? 1 : 0;
    };
    var none = -Infinity;
    // after[j * n + p]: the most the characters after the j-th can add, the j-th at p.
    var after = new Float64Array(m * n).fill(none);
    for (p = 0; p < n; ++p)
      if (text[p] === needle[m - 1]) after[(m - 1) * n + p] = 0;
    // From the end: the best placing of the next character that starts a run, at q >= p + 2.
    var newRun = new Float64Array(n + 2);
    for (var j = m - 2; j >= 0; --j) {
      var next = (j + 1) * n;
      newRun.fill(none);
      for (var q = n - 1; q >= 0; --q) {
        var here = after[next + q] === none ? none : startsWord(q) + after[next + q];
        newRun[q] = Math.max(newRun[q + 1], here);
      }
      for (p = 0; p < n; ++p) {
        if (text[p] !== needle[j]) continue;
        var best = p + 2 <= n ? newRun[p + 2] : none;
        if (p + 1 < n && after[next + p + 1] !== none)
          best = Math.max(best, runValue + after[next + p + 1]);
        after[j * n + p] = best;
      }
    }
    var goal = none;
    var at = n;
    for (p = 0; p < n; ++p) {
      if (after[p] !== none && startsWord(p) + after[p] > goal) {
        goal = startsWord(p) + after[p];
        at = p;
      }
    }
    if (at === n) return positions;
    positions.push(at);
    for (var k = 1; k < m; ++k) {
      var wanted = after[(k - 1) * n + at];
      var row = k * n;
      var r = at + 1;
      for (; r < n; ++r) {
        if (after[row + r] === none) continue;
        var gain = r === at + 1 ? runValue : startsWord(r);
        if (gain + after[row + r] === wanted) break;
      }
      at = r;
      positions.push(at);
    }
    return positions;
  }

  var kRanks = ['prefix', 'word-start', 'substring', 'fuzzy'];

  // Quick find over the prompts and lines: at most `max` results, best first.
  function quickFind(text, max) {
    var needle = text ? foldQuery(text) : null;
    if (!needle || !items.text.length) return [];
    var m = needle.length;
    var big = items.folded;
    var best = new Best(max);
    for (var pos = 0; ;) {
      var at = big.indexOf(needle, pos);
      if (at < 0) break;
      var item = itemAt(at);
      var start = items.starts[item];
      var length = items.text[item].length;
      var end = start + length;
      pos = end + 1;
      var rank = 0;
      var first = at;
      if (at !== start) {
        rank = 2;
        // The first match that starts a word, if one does; else the first match.
        for (var from = at; from >= 0 && from + m <= end; from = big.indexOf(needle, from + 1)) {
          if (!isWord(big[from - 1])) {
            rank = 1;
            first = from;
            break;
          }
        }
      }
      // Most matches of a short query rank below the worst kept: they are passed over unmade.
      if (best.takes(rank, length, item)) best.offer({ rank: rank, length: length, item: item, at: first });
    }
    if (!best.full() && m > 1) {
      var wantLo = 0;
      var wantHi = 0;
      var fuzzy = true;
      for (var j = 0; j < m; ++j) {
        fuzzy = fuzzy && big.indexOf(needle[j]) >= 0;
        var k = (meta.number.get(needle[j]) || 0) % 64;
        if (k < 32) wantLo |= 1 << k;
        else wantHi |= 1 << (k - 32);
      }
      var found = new Set(best.list.map(function (r) { return r.item; }));
      var budget = kFuzzyLineBudget;
      for (var n = 0; fuzzy && n < items.byLength.length && budget > 0 && !best.full(); ++n) {
        var candidate = items.byLength[n];
        if ((items.lo[candidate] & wantLo) !== wantLo || (items.hi[candidate] & wantHi) !== wantHi)
          continue;
        --budget;
        var s = items.starts[candidate];
        var e = s + items.text[candidate].length;
        var first = -1;
        var p = s;
        for (var q = 0; q < m; ++q) {
          p = big.indexOf(needle[q], p);
          if (p < 0 || p >= e) break;
          if (q === 0) first = p;
          ++p;
        }
        if (q < m || found.has(candidate)) continue;
        best.offer({ rank: 3, length: e - s, item: candidate, at: first });
      }
    }
    return best.list.map(function (c) {
      var start = items.starts[c.item];
      var positions = [];
      if (c.rank === 3) {
        positions = bestFuzzyPositions(big.slice(start, start + items.text[c.item].length), needle);
      } else {
        for (var i2 = 0; i2 < m; ++i2) positions.push(c.at - start + i2);
      }
      var guide = meta.guides[items.guide[c.item]];
      return {
        text: items.text[c.item],
        guide: items.guide[c.item],
        folder: guide.folder,
        where: guide.wheres[items.where[c.item]],
        kind: items.kind[c.item],
        offset: items.offset[c.item],
        line: items.line[c.item],
        rank: kRanks[c.rank],
        positions: positions
      };
    });
  }

  // The words of a folded query: its runs of word characters.
  function wordsOf(folded) {
    var words = [];
    var word = '';
    for (var i = 0; i <= folded.length; ++i) {
      if (i < folded.length && isWord(folded[i])) {
        word += folded[i];
      } else if (word) {
        words.push(word);
        word = '';
      }
    }
    return words;
  }

  function shardOf(word) {
    var hex = function (c) {
      return c === undefined ? '__' : ('0' + meta.byteOf.get(c).toString(16)).slice(-2);
    };
    return hex(word[0]) + hex(word[1]);
  }

  // A guide's texts in walk order: each one's offset and place.
  function textsOf(g) {
    var guide = meta.guides[g];
    if (!guide.offsets) {
      guide.offsets = [];
      guide.places = [];
      var offset = 0;
      (guide.texts ? guide.texts.split(';') : []).forEach(function (pair) {
        var f = pair.split(',');
        offset += parseInt(f[0], 36);
        guide.offsets.push(offset);
        guide.places.push(parseInt(f[1], 36));
      });
    }
    return guide;
  }

  // A text of a guide as one number: texts of a guide number fewer than 2^20.
  var kTextsPerGuide = 1048576;

  // The texts that hold `word`, each as guide * kTextsPerGuide + its number, in library order.
  function postingsOf(word) {
    var encoded = (shards[shardOf(word)] || {})[word];
    var hits = [];
    if (!encoded) return hits;
    encoded.split('|').forEach(function (inGuide) {
      var colon = inGuide.indexOf(':');
      var base = parseInt(inGuide.slice(0, colon), 36) * kTextsPerGuide;
      var text = 0;
      inGuide.slice(colon + 1).split(',').forEach(function (step) {
        text += parseInt(step, 36);
        hits.push(base + text);
      });
    });
    return hits;
  }

  // The texts that hold every word of the query, whole, without regard to case.
  function textHits(text) {
    var folded = text ? foldQuery(text) : null;
    var words = folded ? wordsOf(folded) : [];
    if (!words.length) return Promise.resolve({ words: [], keys: [] });
    var names = {};
    words.forEach(function (w) {
      if (meta.parts.has(shardOf(w))) names['w/' + shardOf(w)] = true;
    });
    return Promise.all(Object.keys(names).map(part)).then(function () {
      var keys = postingsOf(words[0]);
      for (var i = 1; i < words.length && keys.length; ++i) {
        var held = new Set(postingsOf(words[i]));
        keys = keys.filter(function (k) { return held.has(k); });
      }
      return { words: words, keys: keys };
    });
  }

  // A text hit as the results show it.
  function describe(key) {
    var g = Math.floor(key / kTextsPerGuide);
    var n = key % kTextsPerGuide;
    var guide = textsOf(g);
    return { guide: g, folder: guide.folder, where: guide.wheres[guide.places[n]],
             offset: guide.offsets[n] };
  }

  // Everything a query finds: the quick find results, and the first `limit` text hits (all of
  // them when no limit is given) with how many there are.
  search.query = function (text, limit) {
    return search.ready().then(function () {
      var quick = quickFind(text, kMaxResults);
      return textHits(text).then(function (t) {
        var shown = limit === undefined ? t.keys : t.keys.slice(0, limit);
        return { text: text, quick: quick, words: t.words, texts: shown.map(describe),
                 textCount: t.keys.length };
      });
    });
  };

  // Loads what every query needs: the code page and the prompts and lines.
  search.ready = function () {
    return part('meta').then(function () { return part('q'); });
  };

  function hrefOf(r) {
    if (r.offset < 0) return root + r.folder + '/index.html';
    return root + r.folder + '/' + r.offset + '.html' + (r.kind === 'l' ? '#l' + r.line : '');
  }

  function textHref(h, words) {
    return root + h.folder + '/' + h.offset + '.html#w:' + encodeURIComponent(words.join(' '));
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The text of a result with its matched characters marked.
  function markedText(r) {
    var span = element('span', 'text');
    var marked = new Set(r.positions);
    var run = '';
    var inMark = false;
    var flush = function () {
      if (!run) return;
      span.appendChild(inMark ? element('mark', '', run) : document.createTextNode(run));
      run = '';
    };
    for (var i = 0; i < r.text.length; ++i) {
      if (marked.has(i) !== inMark) {
        flush();
        inMark = !inMark;
      }
      run += r.text[i];
    }
    flush();
    return span;
  }

  function show(form, box, answer, started) {
    box.textContent = '';
    if (!answer.text) {
      box.hidden = true;
      return;
    }
    box.hidden = false;
    if (!answer.quick.length && !answer.texts.length) {
      box.appendChild(element('p', 'none', form.getAttribute('data-none')));
    }
    if (answer.quick.length) {
      var ol = element('ol', 'quick');
      answer.quick.forEach(function (r) {
        var li = element('li');
        var a = element('a');
        a.href = hrefOf(r);
        a.appendChild(markedText(r));
        a.appendChild(document.createTextNode(' '));
        a.appendChild(element('span', 'where', r.where));
        li.appendChild(a);
        ol.appendChild(li);
      });
      box.appendChild(ol);
    }
    if (answer.texts.length) {
      box.appendChild(element('h2', '', form.getAttribute('data-texts')));
      var tl = element('ol', 'texts');
      answer.texts.forEach(function (h) {
        var li = element('li');
        var a = element('a', '', h.where);
        a.href = textHref(h, answer.words);
        li.appendChild(a);
        tl.appendChild(li);
      });
      box.appendChild(tl);
      if (answer.textCount > answer.texts.length) {
        var more = String(answer.textCount - answer.texts.length);
        box.appendChild(element('p', 'more', form.getAttribute('data-more').replace('%1', more)));
      }
    }
    box.setAttribute('data-shown', answer.text);
    search.timings.push(performance.now() - started);
  }

  document.addEventListener('DOMContentLoaded', function () {
    var form = document.getElementById('find');
    var field = document.getElementById('q');
    var box = document.getElementById('results');
    if (!form || !field || !box) return;
    var asked = 0;
    var current = Promise.resolve(null);
    // The index is loaded as soon as the reader goes to the field, before the first key.
    field.addEventListener('focus', search.ready);
    field.addEventListener('input', function (event) {
      var number = ++asked;
      var started = event.timeStamp || performance.now();
      var text = field.value.trim();
      current = search.query(text, kMaxTextHits).then(function (answer) {
        if (number === asked) show(form, box, answer, started);
        return answer;
      });
    });
    // Enter opens the first result, once the answer to what was typed is there.
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      current.then(function () {
        var first = box.querySelector('a');
        if (first) window.location.href = first.href;
      });
    });
    field.addEventListener('keydown', function (event) {
      if (event.key === 'Escape') {
        field.value = '';
        box.hidden = true;
        box.textContent = '';
      } else if (event.key === 'ArrowDown') {
        var first = box.querySelector('a');
        if (first) {
          event.preventDefault();
          first.focus();
        }
      }
    });
    box.addEventListener('keydown', function (event) {
      if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
      var links = Array.prototype.slice.call(box.querySelectorAll('a'));
      var i = links.indexOf(document.activeElement);
      if (i < 0) return;
      event.preventDefault();
      if (event.key === 'ArrowUp' && i === 0) field.focus();
      else if (links[i + (event.key === 'ArrowDown' ? 1 : -1)])
        links[i + (event.key === 'ArrowDown' ? 1 : -1)].focus();
    });
  });
})();
