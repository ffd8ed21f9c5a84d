// The graph page's behaviour: the panel shows the page under the pointer, or
// else the selected one; a click or the search box selects a page, and the
// shortest way to it from the entry page, over the links, is marked on the
// graph. Outside text is only ever set as textContent.
'use strict';
(() => {
  const data = JSON.parse(document.getElementById('graph-data').textContent);
  const svg = document.querySelector('#graph svg');
  const panel = document.getElementById('panel');
  const hint = panel.firstElementChild;
  const search = document.getElementById('search');
  const matches = document.getElementById('matches');
  if (!svg) return;

  // What each node of the data is, by the id of its group in the SVG.
  const nodes = new Map();
  for (const page of data.pages) nodes.set(page.id, { name: page.name, page });
  for (const missing of data.missing) nodes.set(missing.id, { name: missing.target, missing });
  nodes.set('exit', { name: 'exit' });
  const outgoing = new Map();
  const incoming = new Map();
  for (const edge of data.edges) {
    if (!outgoing.has(edge.from)) outgoing.set(edge.from, []);
    outgoing.get(edge.from).push(edge);
    if (!incoming.has(edge.to)) incoming.set(edge.to, []);
    incoming.get(edge.to).push(edge);
  }

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The edges of a shortest way from the entry page to the node, breadth
  // first in file order; [] for the entry itself, null when none leads there.
  function wayTo(id) {
    if (data.entry === null) return null;
    const reachedBy = new Map([[data.entry, null]]);
    const queue = [data.entry];
    for (let i = 0; i < queue.length && !reachedBy.has(id); ++i) {
      for (const edge of outgoing.get(queue[i]) || []) {
        if (reachedBy.has(edge.to)) continue;
        reachedBy.set(edge.to, edge);
        queue.push(edge.to);
      }
    }
    if (!reachedBy.has(id)) return null;
    const way = [];
    for (let edge = reachedBy.get(id); edge; edge = reachedBy.get(edge.from)) way.unshift(edge);
    return way;
  }

  function pagePanel(page) {
    const where = page.end_line === null ? `line ${page.line}, never ended` : `lines ${page.line}–${page.end_line}`;
    panel.append(element('p', 'where', where));
    if (page.marks.length) {
      const marks = element('p', 'marks');
      for (const mark of page.marks) marks.append(element('span', null, mark));
      panel.append(marks);
    }
    if (page.findings.length) {
      const list = element('ul', 'findings');
      for (const f of page.findings) {
        list.append(element('li', f.severity, `${f.line}:${f.column} ${f.severity}: ${f.message} [${f.rule}]`));
      }
      panel.append(list);
    }
    const severities = new Map(page.findings.map((f) => [f.line, f.severity]));
    const text = element('pre');
    const lines = page.text.split('\n');
    while (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    lines.forEach((line, i) => {
      const n = page.line + i;
      const row = element('span', severities.get(n) || null, line);
      row.dataset.line = n;
      text.append(row);
    });
    panel.append(text);
  }

  function missingPanel(missing) {
    panel.append(element('p', 'where', 'No page of this name: a broken link.'));
    for (const edge of incoming.get(missing.id) || []) {
      panel.append(element('p', null, `Linked from '${nodes.get(edge.from).name}' at line ${edge.line}.`));
    }
    if (missing.suggestions.length) {
      panel.append(element('p', null, 'Did you mean:'));
      const list = element('ul', 'suggestions');
      for (const name of missing.suggestions) list.append(element('li', null, name));
      panel.append(list);
    }
  }

  let selected = null;
  let selectedWay = null;

  function show(id) {
    const node = nodes.get(id);
    if (!node) {
      panel.replaceChildren(hint);
      return;
    }
    panel.replaceChildren(element('h2', null, node.name));
    if (node.page) pagePanel(node.page);
    else if (node.missing) missingPanel(node.missing);
    else panel.append(element('p', 'where', 'The end of the conversation: a link to "exit" closes it.'));
    if (id !== selected) return;
    let way = 'Not reached from the entry page.';
    if (selectedWay && selectedWay.length === 0) way = 'The entry page.';
    else if (selectedWay) way = 'From the entry page: ' + [data.entry, ...selectedWay.map((e) => e.to)].map((n) => nodes.get(n).name).join(' → ');
    panel.append(element('p', 'way', way));
  }

  function select(id) {
    for (const marked of svg.querySelectorAll('.selected, .on-path')) marked.classList.remove('selected', 'on-path');
    selected = id;
    selectedWay = wayTo(id);
    svg.getElementById(id)?.classList.add('selected');
    if (selectedWay) {
      svg.getElementById(data.entry)?.classList.add('on-path');
      for (const edge of selectedWay) {
        svg.getElementById(edge.id)?.classList.add('on-path');
        svg.getElementById(edge.to)?.classList.add('on-path');
      }
    }
    show(id);
  }

  function nodeAt(target) {
    const group = target instanceof Element ? target.closest('g.node') : null;
    return group && nodes.has(group.id) ? group.id : null;
  }

  svg.addEventListener('mouseover', (e) => {
    const id = nodeAt(e.target);
    if (id) show(id);
  });
  svg.addEventListener('mouseout', (e) => {
    if (nodeAt(e.target) && nodeAt(e.relatedTarget) !== nodeAt(e.target)) show(selected);
  });

  // Moving and zooming change the viewBox, so the graph stays sharp. The
  // whole graph is shown at first, no larger than Graphviz drew it (its
  // units are points, 4/3 of a pixel).
  const whole = svg.viewBox.baseVal;
  const drawn = [whole.x, whole.y, whole.width, whole.height];
  const view = (x, y, w, h) => svg.setAttribute('viewBox', `${x} ${y} ${w} ${h}`);
  const toGraph = (x, y) => new DOMPoint(x, y).matrixTransform(svg.getScreenCTM().inverse());
  function fit() {
    const area = svg.getBoundingClientRect();
    const [x, y, w, h] = drawn;
    const scale = Math.min(area.width / w, area.height / h, 4 / 3);
    view(x + (w - area.width / scale) / 2, y + (h - area.height / scale) / 2, area.width / scale, area.height / scale);
  }
  fit();
  document.getElementById('fit').addEventListener('click', fit);

  svg.addEventListener('wheel', (e) => {
    e.preventDefault();
    const box = svg.viewBox.baseVal;
    const k = Math.min(Math.max(Math.exp(e.deltaY * 0.002), drawn[2] / 50 / box.width), (drawn[2] * 5) / box.width);
    const p = toGraph(e.clientX, e.clientY);
    view(p.x - (p.x - box.x) * k, p.y - (p.y - box.y) * k, box.width * k, box.height * k);
  }, { passive: false });

  let drag = null;
  let dragged = false;
  svg.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    const box = svg.viewBox.baseVal;
    drag = { x: e.clientX, y: e.clientY, box: [box.x, box.y, box.width, box.height], scale: svg.getScreenCTM().a };
    dragged = false;
  });
  window.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    if (!dragged && Math.abs(dx) + Math.abs(dy) < 4) return;
    dragged = true;
    svg.parentElement.classList.add('dragging');
    view(drag.box[0] - dx / drag.scale, drag.box[1] - dy / drag.scale, drag.box[2], drag.box[3]);
  });
  window.addEventListener('pointerup', () => {
    drag = null;
    svg.parentElement.classList.remove('dragging');
  });
  svg.addEventListener('click', (e) => {
    const id = nodeAt(e.target);
    if (id && !dragged) select(id);
  });

  // Brings a node into view when it is outside it.
  function reveal(id) {
    const group = svg.getElementById(id);
    if (!group) return;
    const box = group.getBoundingClientRect();
    const area = svg.getBoundingClientRect();
    if (box.left >= area.left && box.right <= area.right && box.top >= area.top && box.bottom <= area.bottom) return;
    const centre = toGraph(box.x + box.width / 2, box.y + box.height / 2);
    const current = svg.viewBox.baseVal;
    view(centre.x - current.width / 2, centre.y - current.height / 2, current.width, current.height);
  }

  // The search: pages whose name holds the text, those it begins first, as
  // one types (the first 50); the first is shown in the panel, Enter or a
  // click selects.
  let found = [];
  let active = 0;

  function markActive() {
    [...matches.children].forEach((li, i) => li.classList.toggle('active', i === active));
    if (found.length) show(found[active].id);
  }

  function choose(i) {
    const page = found[i];
    matches.hidden = true;
    search.value = page.name;
    select(page.id);
    reveal(page.id);
  }

  search.addEventListener('input', () => {
    const text = search.value.trim().toLowerCase();
    const named = data.pages.filter((page) => text && page.name.toLowerCase().includes(text));
    const begins = (page) => page.name.toLowerCase().startsWith(text);
    found = [...named.filter(begins), ...named.filter((page) => !begins(page))].slice(0, 50);
    active = 0;
    matches.replaceChildren(...found.map((page, i) => {
      const li = element('li', null, page.name);
      li.setAttribute('role', 'option');
      li.addEventListener('mousedown', (e) => {
        e.preventDefault();
        choose(i);
      });
      return li;
    }));
    if (text && !found.length) matches.append(element('li', 'none', 'No page of that name'));
    matches.hidden = !text;
    if (found.length) markActive();
    else show(selected);
  });
  search.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (!found.length) return;
      e.preventDefault();
      active = (active + (e.key === 'ArrowDown' ? 1 : found.length - 1)) % found.length;
      markActive();
    } else if (e.key === 'Enter' && found.length) {
      choose(active);
    } else if (e.key === 'Escape') {
      matches.hidden = true;
      show(selected);
    }
  });
  search.addEventListener('blur', () => {
    matches.hidden = true;
  });
})();
