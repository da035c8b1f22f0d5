// The page's style, body and script.  The script reads the JSON data blocks
// and builds everything from them with textContent and attributes only: no
// text from the data is ever parsed as markup.  Rows exist only for the
// part of the table in view (and, while printing, for what is printed), and
// the tree makes a directory's entries when it is first unfolded, so that a
// report of a hundred thousand findings opens at once.
#include "compare/html_page_text.h"

namespace compare {

// The row height is held twice: --row here and ROW in the script must both be 22, because the
// script places row n at n * 22 px and sizes the scroll area by the same number; row 100 stands at
// 2200 px. The grid's nine column widths follow the order of the script's nine COLUMNS, and the
// header row shares the grid so that titles stay above their cells. In print the rows go back to
// normal flow, and the !important on the height of #space is needed to beat the inline height the
// script sets on screen.
const std::string &html_page_style() {
    static const std::string kStyle = R"CSS(
:root{--row:22px;font-family:system-ui,"Segoe UI",Helvetica,Arial,sans-serif;font-size:14px;color:#111;background:#fff}
body{margin:0;padding:12px 16px}
h1{font-size:20px;margin:0 0 8px}
h2{font-size:15px;margin:0 0 6px}
table.facts{border-collapse:collapse;margin-bottom:10px}
table.facts th{text-align:left;padding:1px 14px 1px 0;font-weight:600;vertical-align:top;white-space:nowrap}
table.facts td{padding:1px 0;word-break:break-all}
#kinds{display:flex;flex-wrap:wrap;gap:8px;margin-bottom:12px}
.kind{display:flex;align-items:center;gap:6px;border:1px solid #888;border-radius:4px;background:#fff;color:#111;padding:4px 10px;font:inherit;cursor:pointer}
.kind[aria-pressed="true"]{outline:3px solid #111;outline-offset:1px;background:#e8e8e8}
.kind .n{font-weight:700;font-variant-numeric:tabular-nums}
.kind .b{color:#444}
.badge{display:inline-block;min-width:1.2em;text-align:center;font-weight:700;border:2px solid;border-radius:3px;line-height:16px;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:12px;margin-right:1px}
.dash{display:inline-block;min-width:1.2em;text-align:center;color:#999;font-family:ui-monospace,Menlo,Consolas,monospace;margin-right:1px}
.k-R{background:#d55e00;color:#fff;border-color:#7f3800}
.k-N{background:#009e73;color:#fff;border-color:#005c43}
.k-T{background:#0072b2;color:#fff;border-color:#003d60}
.k-S{background:#f0c000;color:#000;border-color:#8a6e00}
.k-C{background:#cc79a7;color:#000;border-color:#7d3b60}
.k-D{background:#666;color:#fff;border-color:#222}
main{display:flex;gap:16px;align-items:flex-start}
#tree-pane{flex:0 0 240px;max-height:calc(100vh - 40px);overflow:auto;border:1px solid #ccc;padding:6px;box-sizing:border-box}
.tree,.tree ul{list-style:none;margin:0;padding:0}
.tree ul{padding-left:14px}
.tree li{white-space:nowrap}
.fold{width:1.5em;border:0;background:none;cursor:pointer;font:inherit;padding:0;color:#111}
.fold:disabled{cursor:default}
.dir{border:0;background:none;cursor:pointer;font:inherit;text-align:left;padding:1px 4px;color:#111}
.more{border:0;background:none;cursor:pointer;font:inherit;color:#0050a0;text-decoration:underline;padding:1px 4px 1px 1.8em}
.dir[aria-current="true"]{background:#dde8f5;font-weight:600}
.count{color:#444;margin-left:6px;font-variant-numeric:tabular-nums}
#table-pane{flex:1;min-width:0}
.controls{display:flex;gap:12px;align-items:center;margin-bottom:6px;flex-wrap:wrap}
#filter{width:22em;font:inherit;padding:2px 4px}
.row{display:grid;grid-template-columns:9em minmax(7em,2fr) minmax(7em,2fr) 7em 11.5em 7.5em 7em 11.5em 7.5em;height:var(--row);line-height:var(--row);white-space:nowrap;min-width:900px}
.row>span{overflow:hidden;text-overflow:ellipsis;padding:0 4px}
.row>span.c-code{overflow:visible;text-overflow:clip}
.head{position:sticky;top:0;z-index:1;background:#fff;border-bottom:2px solid #444;height:auto}
.head button{font:inherit;font-weight:600;border:0;background:none;cursor:pointer;text-align:left;padding:2px 4px;width:100%;color:#111}
.head [aria-sort="ascending"] button::after{content:" \25B2"}
.head [aria-sort="descending"] button::after{content:" \25BC"}
#rows{position:relative;height:75vh;min-height:320px;overflow:auto;border:1px solid #ccc}
#space{position:relative}
#space .row{position:absolute;left:0;right:0}
#space .odd{background:#f3f3f3}
.num{text-align:right;font-variant-numeric:tabular-nums}
.raw{text-decoration:underline dotted}
.empty{padding:8px}
#print-note{display:none}
@media print{
body{padding:0;font-size:9pt}
.controls label,.fold,#tree-pane{display:none}
main{display:block}
.kind{border:1px solid #000}
.kind[aria-pressed="true"]{outline:2px solid #000}
#rows{height:auto;min-height:0;overflow:visible;border:0}
#space{height:auto!important}
#space .row{position:static;break-inside:avoid;min-width:0}
.head{position:static}
.badge{background:#fff!important;color:#000!important}
#print-note{display:block}
}
)CSS";
    // The text is built on the first call and the same object is returned from then on, so the
    // reference stays good. html_page_policy hashes this string and HtmlPage::begin puts it
    // between the style tags with nothing added, so the newline that opens the raw string is part
    // of the hash; a space added at only one of the two places would make the browser drop the
    // whole style. The k- classes end in the letters of the script's KINDS, and a new letter needs
    // a class here to get its colour.
    return kStyle;
}

// The script finds its places by id (facts, kinds, tree, print-note, filter, shown, rows, head,
// space); with one renamed, the lookup gives null and the script stops at its first use. The
// header row lies inside the scrolling box, so that it stays on top by sticky position and moves
// sideways with the columns. As the box is the positioned parent of #space, the offsetTop of
// #space is the height the header takes, which the script subtracts from scrollTop to find the
// first row. The tabindex lets the box take the focus, so that the keyboard can scroll it.
const std::string &html_page_body() {
    static const std::string kBody = R"HTML(<header>
<h1>Compare report</h1>
<table class="facts"><tbody id="facts"></tbody></table>
<div id="kinds" role="group" aria-label="Findings by kind: each a filter"></div>
</header>
<noscript><p>This report builds its tables with its own script: allow scripts for this file to see them.</p></noscript>
<main>
<nav id="tree-pane" aria-label="Directories"><h2>Directories</h2><ul id="tree" class="tree"></ul></nav>
<section id="table-pane" aria-label="Findings">
<p id="print-note"></p>
<div class="controls"><label>Filter <input id="filter" type="search" placeholder="part of a directory or name" autocomplete="off"></label><span id="shown" aria-live="polite"></span></div>
<div id="rows" tabindex="0"><div id="head" class="row head" role="row"></div><div id="space"></div></div>
</section>
</main>
)HTML";
    // HtmlPage::begin sends this markup ahead of the data blocks, and HtmlPage::end sends the
    // script after them, so these elements exist by the time the script looks them up. The page's
    // policy allows inline style and script by hash alone, and such a hash does not cover
    // attributes: a style or onclick attribute written here would be ignored by the browser. Looks
    // therefore belong in the style text and handlers in the script, which sets row positions
    // through the style object, a way the policy leaves open.
    return kBody;
}

// The script runs once from top to bottom: it parses the three data blocks, turns each finding
// into an object, totals the kinds, builds the tree and the header, then calls refilter. From
// there state flows one way: sortBy reorders sorted, refilter takes view from it through passes,
// and render draws a window of view. A change to the selected directory, the kinds or the text
// must therefore end in refilter. maskOf gives each kind one bit in KINDS order, so a code with T
// and S gives 4 + 8 = 12, and with several kinds chosen one shared bit is enough to pass.
const std::string &html_page_script() {
    static const std::string kScript = R"JS(
(function () {
'use strict';
var ROW = 22, PRINT_LIMIT = 20000;
var started = performance.now();
function $(id) { return document.getElementById(id); }
function read(id) { return JSON.parse($(id).textContent); }
function textOf(value) { return Array.isArray(value) ? value[0] : value; }
function bytesOf(value) { return Array.isArray(value) ? value[1] : null; }
function make(tag, cls, text) {
  var e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}
function pad(n) { return n < 10 ? '0' + n : String(n); }
function timeText(seconds) {
  var d = new Date(seconds * 1000);
  return d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate()) + ' ' + pad(d.getHours()) + ':' +
    pad(d.getMinutes()) + ':' + pad(d.getSeconds());
}
function grouped(n) { return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ','); }
function bytesText(n) {
  var units = ['bytes', 'KiB', 'MiB', 'GiB', 'TiB', 'PiB'], u = 0, v = n;
  while (v >= 1024 && u < units.length - 1) { v /= 1024; ++u; }
  return u === 0 ? grouped(n) + ' bytes' : v.toFixed(1) + ' ' + units[u];
}
function crcText(side) {
  if (!side || side.length < 3) return '';
  if (side[2] === null) return 'not read';
  var hex = side[2].toString(16).toUpperCase();
  return '00000000'.slice(hex.length) + hex;
}
// A name that is no UTF-8: its exact bytes, for the tooltip.
function escapedBytes(base64) {
  var bytes = atob(base64), out = '';
  for (var i = 0; i < bytes.length; ++i) {
    var c = bytes.charCodeAt(i);
    out += c >= 0x20 && c < 0x7f && c !== 0x5c ? bytes[i] : '\\x' + pad16(c);
  }
  return out;
}
function pad16(c) { var h = c.toString(16); return h.length < 2 ? '0' + h : h; }

var summary = read('summary'), dirs = read('directories'), raw = read('findings');
var separator = summary.separator;
var KINDS = [
  {letter: 'R', name: 'Removed', note: 'in the master only'},
  {letter: 'N', name: 'New', note: 'in the slave only'},
  {letter: 'T', name: 'Time', note: 'modification times differ'},
  {letter: 'S', name: 'Size', note: 'sizes differ'},
  {letter: 'C', name: 'CRC', note: 'contents differ (CRC)'},
  {letter: 'D', name: 'Duplicate', note: 'duplicate name'}
];
var KIND_NAMES = {};
KINDS.forEach(function (k) { KIND_NAMES[k.letter] = k.name; });
function maskOf(code) {
  var mask = 0;
  for (var k = 0; k < KINDS.length; ++k) if (code.indexOf(KINDS[k].letter) >= 0) mask |= 1 << k;
  return mask;
}
var dirTexts = dirs.map(textOf);
var findings = new Array(raw.length);
for (var i = 0; i < raw.length; ++i) {
  var r = raw[i];
  findings[i] = {dir: r[0], name: textOf(r[1]), nameBytes: bytesOf(r[1]), code: r[2], m: r[3] || null,
    s: r[4] || null, mask: maskOf(r[2]), key: null, order: i, pos: 0};
}

// ---- The summary ----
function fact(label, value) {
  var tr = make('tr');
  tr.appendChild(make('th', '', label));
  tr.appendChild(make('td', '', value));
  $('facts').appendChild(tr);
}
fact('Master', textOf(summary.master));
fact('Slave', textOf(summary.slave) || 'none');
fact('Compared', textOf(summary.compared));
var options = [summary.crc ? 'contents compared by CRC' : 'no CRC',
  'time window ' + summary.time_window + ' s' + (summary.ignore_dst ? ', an hour\u2019s shift ignored' : ''),
  summary.name_only ? 'files paired by name only' : 'files paired by directory and name',
  summary.ignore_case ? 'names without case' : 'names in their case'];
fact('Options', options.join('; '));
fact('Filters', textOf(summary.filters) || 'none');
var offset = -new Date().getTimezoneOffset();
fact('Times', 'local to this browser (UTC' + (offset < 0 ? '\u2212' : '+') + pad(Math.floor(Math.abs(offset) / 60)) +
  ':' + pad(Math.abs(offset) % 60) + ')');

function badge(letter) {
  var b = make('span', 'badge k-' + letter, letter);
  b.title = KIND_NAMES[letter] || letter;
  return b;
}

// ---- The kinds: counts, bytes, and a filter each ----
var activeKinds = 0;
var kindTotals = KINDS.map(function () { return {count: 0, bytes: 0}; });
findings.forEach(function (f) {
  for (var k = 0; k < KINDS.length; ++k) {
    if (!(f.mask & 1 << k)) continue;
    var side = KINDS[k].letter === 'N' ? f.s : (f.m || f.s);
    kindTotals[k].count += 1;
    kindTotals[k].bytes += side ? side[0] : 0;
  }
});
KINDS.forEach(function (k, index) {
  if (k.letter === 'D' && kindTotals[index].count === 0) return;
  var button = make('button', 'kind');
  button.type = 'button';
  button.setAttribute('aria-pressed', 'false');
  button.dataset.kind = k.letter;
  button.title = k.note + (k.letter === 'N' ? ': bytes of the slave\u2019s files' : ': bytes of the master\u2019s files') +
    ' (' + grouped(kindTotals[index].bytes) + ')';
  button.appendChild(badge(k.letter));
  button.appendChild(make('span', '', k.name));
  button.appendChild(make('span', 'n', grouped(kindTotals[index].count)));
  button.appendChild(make('span', 'b', bytesText(kindTotals[index].bytes)));
  button.addEventListener('click', function () {
    activeKinds ^= 1 << index;
    button.setAttribute('aria-pressed', activeKinds & 1 << index ? 'true' : 'false');
    refilter();
  });
  $('kinds').appendChild(button);
});

// ---- The directory tree ----
function Node(name, parent) {
  this.name = name; this.parent = parent; this.children = []; this.byName = new Map();
  this.count = 0; this.lo = 0; this.hi = 0; this.open = false; this.li = null; this.list = null;
}
var root = new Node('', null);
var dirNodes = dirTexts.map(function (text) {
  var node = root, parts = text.split(separator);
  for (var p = 0; p < parts.length; ++p) {
    if (!parts[p]) continue;
    var child = node.byName.get(parts[p]);
    if (!child) { child = new Node(parts[p], node); node.byName.set(parts[p], child); node.children.push(child); }
    node = child;
  }
  return node;
});
var dirCounts = new Array(dirs.length).fill(0);
findings.forEach(function (f) { dirCounts[f.dir] += 1; });
dirNodes.forEach(function (node, d) { for (var n = node; n; n = n.parent) n.count += dirCounts[d]; });
// Each directory's subtree is one range of the preorder numbers.
var numbered = 0;
(function number(node) {
  node.lo = numbered++;
  node.children.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
  node.children.forEach(number);
  node.hi = numbered;
})(root);
findings.forEach(function (f) { f.pos = dirNodes[f.dir].lo; });
var selected = root;

function treeItem(node) {
  var li = make('li');
  var fold = make('button', 'fold');
  fold.type = 'button';
  if (node.children.length) {
    fold.textContent = '\u25B8';
    fold.setAttribute('aria-expanded', 'false');
    fold.setAttribute('aria-label', 'unfold ' + node.name);
    fold.addEventListener('click', function () { setOpen(node, !node.open); });
  } else {
    fold.disabled = true;
  }
  var label = make('button', 'dir');
  label.type = 'button';
  label.appendChild(make('span', 'dname', node === root ? 'All directories' : node.name));
  label.appendChild(make('span', 'count', grouped(node.count)));
  label.addEventListener('click', function () { select(node === selected && node !== root ? root : node); });
  li.appendChild(fold);
  li.appendChild(label);
  node.li = li; node.fold = fold; node.label = label;
  return li;
}
// A directory of very many directories shows them a batch at a time.
var TREE_BATCH = 500;
function addChildren(node, from) {
  var end = Math.min(node.children.length, from + TREE_BATCH);
  for (var c = from; c < end; ++c) node.list.appendChild(treeItem(node.children[c]));
  if (end === node.children.length) return;
  var more = make('button', 'more', 'show ' + grouped(Math.min(TREE_BATCH, node.children.length - end)) +
    ' more of ' + grouped(node.children.length - end));
  more.type = 'button';
  more.addEventListener('click', function () { node.list.removeChild(more.parentNode); addChildren(node, end); });
  var li = make('li');
  li.appendChild(more);
  node.list.appendChild(li);
}
function setOpen(node, open) {
  node.open = open;
  if (open && !node.list) {
    node.list = make('ul');
    node.list.setAttribute('role', 'group');
    addChildren(node, 0);
    node.li.appendChild(node.list);
  }
  if (node.list) node.list.hidden = !open;
  node.fold.textContent = open ? '\u25BE' : '\u25B8';
  node.fold.setAttribute('aria-expanded', open ? 'true' : 'false');
}
function select(node) {
  if (selected.label) selected.label.removeAttribute('aria-current');
  selected = node;
  node.label.setAttribute('aria-current', 'true');
  refilter();
}
$('tree').appendChild(treeItem(root));
if (root.children.length) setOpen(root, true);
root.label.setAttribute('aria-current', 'true');

// ---- The table ----
function sizeOf(side) { return side ? side[0] : -1; }
function timeOf(side) { return side ? side[1] : -1; }
function crcOf(side) { return side && side.length > 2 ? (side[2] === null ? -0.5 : side[2]) : -1; }
function sideCells(prefix, title, pick) {
  return [
    {key: prefix + 'size', title: title + ' size', num: true, value: function (f) { return sizeOf(pick(f)); },
      text: function (f) { var s = pick(f); return s ? grouped(s[0]) : ''; }},
    {key: prefix + 'time', title: title + ' time', num: false, value: function (f) { return timeOf(pick(f)); },
      text: function (f) { var s = pick(f); return s ? timeText(s[1]) : ''; }},
    {key: prefix + 'crc', title: title + ' CRC', num: false, value: function (f) { return crcOf(pick(f)); },
      text: function (f) { return crcText(pick(f)); }}
  ];
}
var COLUMNS = [
  {key: 'code', title: 'Code', value: function (f) { return f.code; }, fill: fillCode},
  {key: 'dir', title: 'Directory', value: function (f) { return dirTexts[f.dir]; },
    text: function (f) { return dirTexts[f.dir]; }, bytes: function (f) { return bytesOf(dirs[f.dir]); }},
  {key: 'name', title: 'Name', value: function (f) { return f.name; }, text: function (f) { return f.name; },
    bytes: function (f) { return f.nameBytes; }}
].concat(sideCells('m', 'Master', function (f) { return f.m; }), sideCells('s', 'Slave', function (f) { return f.s; }));
function fillCode(cell, f) {
  cell.title = f.code;
  for (var c = 0; c < f.code.length; ++c) {
    var letter = f.code[c];
    cell.appendChild(letter === '-' ? make('span', 'dash', '-') : badge(letter));
  }
}

var sortKey = null, sortDown = false;
var sorted = findings.slice(), view = findings.slice();
var head = $('head');
COLUMNS.forEach(function (column) {
  var cell = make('span', 'h-' + column.key + (column.num ? ' num' : ''));
  cell.setAttribute('role', 'columnheader');
  cell.setAttribute('aria-sort', 'none');
  var button = make('button', '', column.title);
  button.type = 'button';
  button.dataset.sort = column.key;
  button.addEventListener('click', function () { sortBy(column); });
  cell.appendChild(button);
  column.head = cell;
  head.appendChild(cell);
});
function sortBy(column) {
  sortDown = sortKey === column.key ? !sortDown : false;
  sortKey = column.key;
  COLUMNS.forEach(function (c) {
    c.head.setAttribute('aria-sort', c === column ? (sortDown ? 'descending' : 'ascending') : 'none');
  });
  var value = column.value, sign = sortDown ? -1 : 1;
  sorted.sort(function (a, b) {
    var x = value(a), y = value(b);
    if (x < y) return -sign;
    if (x > y) return sign;
    return a.order - b.order;
  });
  refilter();
}

var filterText = '';
function keyOf(f) {
  if (f.key === null) f.key = (dirTexts[f.dir] + f.name).toLowerCase();
  return f.key;
}
function passes(f) {
  if (activeKinds && !(f.mask & activeKinds)) return false;
  if (f.pos < selected.lo || f.pos >= selected.hi) return false;
  return !filterText || keyOf(f).indexOf(filterText) >= 0;
}
function refilter() {
  view = sorted.filter(passes);
  var shown = $('shown');
  shown.textContent = 'Showing ' + grouped(view.length) + ' of ' + grouped(findings.length) + ' findings';
  shown.dataset.count = String(view.length);
  $('rows').scrollTop = 0;
  render();
}
var pending = false;
$('filter').addEventListener('input', function () {
  filterText = this.value.toLowerCase();
  if (pending) return;
  pending = true;
  requestAnimationFrame(function () { pending = false; refilter(); });
});

function rowOf(f, index) {
  var row = make('div', index % 2 ? 'row odd' : 'row');
  row.setAttribute('role', 'row');
  row.style.top = index * ROW + 'px';
  COLUMNS.forEach(function (column) {
    var cell = make('span', 'c-' + column.key + (column.num ? ' num' : ''));
    if (column.fill) column.fill(cell, f);
    else cell.textContent = column.text(f);
    var exact = column.bytes ? column.bytes(f) : null;
    if (exact) {
      cell.classList.add('raw');
      cell.title = 'not UTF-8; its bytes: ' + escapedBytes(exact);
    }
    row.appendChild(cell);
  });
  return row;
}
var printing = false, drawn = -1;
function render() {
  var space = $('space'), box = $('rows'), first = 0, last = view.length;
  if (!printing) {
    space.style.height = view.length * ROW + 'px';
    first = Math.max(0, Math.floor((box.scrollTop - space.offsetTop) / ROW) - 5);
    last = Math.min(view.length, first + Math.ceil(box.clientHeight / ROW) + 10);
  } else {
    last = Math.min(view.length, PRINT_LIMIT);
  }
  var rows = document.createDocumentFragment();
  for (var n = first; n < last; ++n) rows.appendChild(rowOf(view[n], n));
  if (!view.length) rows.appendChild(make('div', 'empty', findings.length ? 'No finding passes the filters.' : 'No findings.'));
  space.replaceChildren(rows);
  drawn = first;
}
$('rows').addEventListener('scroll', function () {
  var first = Math.max(0, Math.floor((this.scrollTop - $('space').offsetTop) / ROW) - 5);
  if (Math.abs(first - drawn) >= 3 || first === 0) render();
});
window.addEventListener('resize', render);
// What was chosen goes on paper too: the printed rows are only those.
function filtersText() {
  var chosen = [];
  if (selected !== root) {
    var parts = [];
    for (var n = selected; n !== root; n = n.parent) parts.unshift(n.name);
    chosen.push('directory ' + parts.join(separator));
  }
  var kinds = KINDS.filter(function (k, index) { return activeKinds & 1 << index; });
  if (kinds.length) chosen.push('kinds ' + kinds.map(function (k) { return k.letter; }).join(', '));
  if (filterText) chosen.push('text \u201c' + $('filter').value + '\u201d');
  return chosen.length ? 'Filtered by ' + chosen.join('; ') + '. ' : '';
}
window.addEventListener('beforeprint', function () {
  printing = true;
  $('print-note').textContent = filtersText() + (view.length > PRINT_LIMIT ? 'Printed: the first ' +
    grouped(PRINT_LIMIT) + ' of ' + grouped(view.length) + ' findings shown; filter the report to print the others.' : '');
  render();
});
window.addEventListener('afterprint', function () { printing = false; render(); });

refilter();
document.body.dataset.ready = 'true';
document.body.dataset.buildMs = String(Math.round(performance.now() - started));
})();
)JS";
    // Directories are numbered in preorder: a node with lo 3 and hi 7 holds the findings whose pos
    // is 3 to 6, so the subtree test is two comparisons. With scrollTop 2200 px beyond the header
    // and a box of 660 px, render takes first = 100 - 5 = 95 and last = 95 + 30 + 10 = 135. Equal
    // sort values fall back to order, and a CRC not read sorts as -0.5, between none (-1) and 0.
    // The text stands raw in its element, so it must not hold a script's closing tag.
    return kScript;
}

}  // namespace compare
