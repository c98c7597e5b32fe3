// The page half of the browser side (dialog/web/web_window_system.cpp): the
// elements of the dialog that the program describes (kinds of control, their
// flags and places in pixels), and the queue of what the user does there,
// which the program's loop takes and hands to its dialog manager. Nothing
// here decides what a key or a press does: a keydown only asks the program
// whether it takes the key, so that the browser leaves alone what it takes.
var BitmoraPage = (function () {
  'use strict';

  var page = {
    queue: [],
    wake: null,
    EVENT: {},         // the numbers of the page's events, by name, as the program hands them over
    keys: [],          // the keys the program may take, by the browser's names
    root: null,        // the dialog window element
    client: null,      // its client area, where the controls are
    controls: [],      // elements by the control's index
    boxes: {},         // open message boxes by number
    nextBox: 1,
    names: {},         // accessible names by language, then by control id
    language: 'en',    // the dialog's language, which its texts and the controls' names are in
    rects: [],         // each control's place in the client area, in pixels
    groups: [],        // each radio button's group, by its first control
    home: null,        // the window's place and size as the template gives them
    focusIndex: -1,    // the control that has the focus, as the program knows it
    quiet: false,      // the program is moving the focus: nothing to report
    idleTimer: 0,      // the program's idle timer, while it runs
    takenText: '',     // the text of the event the program took last
    adopted: false,    // the dialog stood drawn in the page's HTML, and the program took it as its own
    attached: false,   // the dialog has joined the page, grouped and fitted
  };

  // The program's lists of events and keys, at start.
  page.start = function (events, keys) {
    events.forEach(function (name, number) { page.EVENT[name] = number; });
    page.keys = keys;
  };

  function push(name, target, a, b, c, text) {
    page.queue.push([page.EVENT[name], target === undefined ? -1 : target, a | 0, b | 0, c | 0, text || '']);
    if (page.wake) {
      var wake = page.wake;
      page.wake = null;
      wake();
    }
  }

  // The next event for the program (null for none; its text in
  // takenText), or a wait until there is one.
  page.takeEvent = function () {
    var event = page.queue.shift() || null;
    page.takenText = event ? event[5] : '';
    return event;
  };
  page.waitEvent = function (resolve) {
    if (page.queue.length) resolve();
    else page.wake = resolve;
  };

  function indexOf(element) {
    return element && element.dataset && element.dataset.index !== undefined ? +element.dataset.index : -1;
  }
  function isEdit(element) { return element && element.tagName === 'INPUT' && element.type === 'text'; }

  // "MS Shell Dlg" is a name that Windows maps to its own dialog font; no
  // browser has it under that name. Its base units at 96 dpi are fixed by
  // Windows (6 by 13 at 8 points), so the controls stand where the Windows
  // program has them, and a font of nearly the same widths draws the texts.
  // Any other font is measured.
  var SHELL_FONT_UNITS = {8: {x: 6, y: 13}};

  page.baseUnits = function (name, pointSize) {
    if (/^ms shell dlg/i.test(name) && SHELL_FONT_UNITS[pointSize]) return SHELL_FONT_UNITS[pointSize];
    return measureBaseUnits(fontOf(name, pointSize));
  };

  // A font's metrics as the dialog manager takes them: the average width of
  // the 52 Latin letters and the font's full height.
  function measureBaseUnits(font) {
    var context = document.createElement('canvas').getContext('2d');
    context.font = font;
    var letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
    var metrics = context.measureText(letters);
    var width = Math.round(metrics.width);
    var x = Math.floor((Math.floor(width / 26) + 1) / 2);
    var y = metrics.fontBoundingBoxAscent !== undefined
      ? Math.round(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) : 13;
    return {x: x > 0 ? x : 6, y: y > 0 ? y : 13};
  }

  function pixelSize(pointSize) { return Math.round(pointSize * 96 / 72); }
  function fontOf(name, pointSize) { return pixelSize(pointSize) + 'px ' + fontFamily(name); }

  function fontFamily(name) {
    // The shell dialog font is Tahoma or Microsoft Sans Serif on Windows;
    // elsewhere a sans serif of the same widths stands in.
    var family = '"' + name + '", ';
    if (/^ms shell dlg/i.test(name)) family += 'Tahoma, "Microsoft Sans Serif", ';
    return family + '"Liberation Sans", Arial, "DejaVu Sans", sans-serif';
  }

  // The window, its client area at `area` on the screen (pixels).
  page.createDialog = function (caption, area, fontName, pointSize) {
    destroyDialog();
    var px = pixelSize(pointSize);
    var drawn = drawnDialog(caption);
    page.adopted = Boolean(drawn);
    function made(tag, selector) { return drawn ? drawn.querySelector(selector) : document.createElement(tag); }

    var root = drawn || document.createElement('div');
    root.className = 'bm-window';
    root.setAttribute('role', 'dialog');
    root.setAttribute('aria-labelledby', 'bm-caption');
    root.dataset.showState = 'normal';
    // The window's frame and title bar lie around the client area (bitmora.css).
    root.style.setProperty('--bm-client-x', area.left + 'px');
    root.style.setProperty('--bm-client-y', area.top + 'px');
    // The dialog itself takes the keys while none of its controls has the
    // focus, and the page's own Tab reaches it.
    root.tabIndex = 0;

    var bar = made('div', '.bm-titlebar');
    bar.className = 'bm-titlebar';
    var icon = made('img', '.bm-caption-icon');
    icon.className = 'bm-caption-icon';
    icon.alt = '';
    icon.hidden = true;
    var title = made('span', '.bm-caption');
    title.id = 'bm-caption';
    title.className = 'bm-caption';
    title.textContent = caption;
    var minimize = made('button', '.bm-minimize');
    minimize.type = 'button';
    minimize.className = 'bm-minimize';
    minimize.tabIndex = -1;
    minimize.dataset.pageName = 'minimize';
    minimize.textContent = '\u2013';
    minimize.addEventListener('click', function () {
      root.dataset.showState = root.dataset.showState === 'minimized' ? 'normal' : 'minimized';
    });
    var close = made('button', '.bm-close');
    close.type = 'button';
    close.className = 'bm-close';
    close.tabIndex = -1;
    close.dataset.pageName = 'close';
    close.textContent = '\u00d7';
    close.addEventListener('click', function () { push('close_requested'); });
    if (!drawn) bar.append(icon, title, minimize, close);

    var client = made('div', '.bm-client');
    client.className = 'bm-client';
    client.style.font = fontOf(fontName, pointSize);
    // Edits set their text in a font of at least 16 px drawn at this size
    // (bitmora.css): a phone's browser zooms the page onto a focused field
    // whose font is smaller, and onto these it does not.
    client.style.setProperty('--bm-text-scale', Math.min(1, px / 16));
    client.style.width = area.width + 'px';
    client.style.height = area.height + 'px';
    if (!drawn) root.append(bar, client);

    // Any press on the dialog is the window's first, before the control
    // under it acts. A press on what takes no focus (a static text, a group
    // box, the background, the title bar, a disabled control) leaves the
    // focus where it is; a dialog that had lost the focus to the rest of
    // the page gets it back where the program has it.
    root.addEventListener('mousedown', function (event) {
      var target = event.target;
      push('window_pressed');
      // The second press of a double click on an edit selects no word of
      // the browser's: the program selects its own (on dblclick, below).
      if (event.detail === 2 && isEdit(target) && !target.disabled) {
        event.preventDefault();
        return;
      }
      var takesFocus = (target.tagName === 'INPUT' || target.tagName === 'BUTTON') && !target.disabled &&
          target.dataset.index !== undefined;
      if (takesFocus || target.closest('.bm-radio')) return;
      event.preventDefault();
      refocus();
    });
    root.addEventListener('keydown', onKeyDown);
    root.addEventListener('beforeinput', onBeforeInput);
    root.addEventListener('paste', onPaste);
    root.addEventListener('focusin', function (event) {
      var index = indexOf(event.target);
      if (page.quiet || index < 0) return;
      page.focusIndex = index;
      push('focus_moved', index);
    });
    // What the page changed in an edit by itself (a cut, an undo): every
    // typed or pasted text goes to the program instead (onBeforeInput).
    root.addEventListener('input', function (event) {
      if (!isEdit(event.target)) return;
      fitText(event.target);
      push('edit_changed', indexOf(event.target));
    });
    // A double click on an edit: the program selects its word around the
    // caret that the first press left. It comes once the second press is
    // released, which would otherwise move a read-only edit's caret.
    root.addEventListener('dblclick', function (event) {
      if (isEdit(event.target) && !event.target.disabled) push('double_clicked', indexOf(event.target));
    });
    // A button's or a radio button's click: a press, a tap, or its own key.
    root.addEventListener('click', function (event) {
      var target = event.target;
      if ((target.tagName === 'BUTTON' || target.type === 'radio') && target.dataset.index !== undefined)
        push('clicked', indexOf(target));
    });

    page.root = root;
    page.client = client;
    page.attached = false;
    nameTitleBar();
    page.controls = [];
    page.rects = [];
    page.groups = [];
    page.home = null;
    page.focusIndex = -1;
    document.title = caption;
  };

  // The dialog joins the page once its controls hold their first values:
  // writing them into a detached tree costs no layout.
  page.attachDialog = attachDialog;
  function attachDialog() {
    if (!page.root || page.attached) return;
    page.attached = true;
    frameGroups();
    reachAround();
    if (!page.root.isConnected) (document.getElementById('bitmora') || document.body).appendChild(page.root);
    fit();
    followSpacing();
  }

  // The place of a control in pixels, which it keeps in its group box.
  function place(element, at) {
    element.style.left = at.left + 'px';
    element.style.top = at.top + 'px';
    element.style.width = at.width + 'px';
    element.style.height = at.height + 'px';
    return {left: at.left, top: at.top, right: at.left + at.width, bottom: at.top + at.height};
  }
  function inside(rect, outer) {
    return rect.left >= outer.left && rect.right <= outer.right && rect.top >= outer.top && rect.bottom <= outer.bottom;
  }
  function boxOf(element) { return element.closest('.bm-control') || element; }

  // The dialog's first picture, as the build drew it into the page's HTML
  // from this very program (tools/prerender.mjs): the program takes it as
  // its own when it creates a dialog of the same caption, and each control
  // as it adds one of the same kind at the same index; whatever differs it
  // makes itself. The HTML holds no places (the page's policy allows no
  // style in it): the program sets them, before the page is first drawn.
  function drawnDialog(caption) {
    var drawn = drawnTaken ? null : document.querySelector('#bitmora > .bm-window');
    drawnTaken = true;
    if (!drawn) return null;
    var title = drawn.querySelector('.bm-caption');
    if (!title || title.textContent !== caption || !drawn.querySelector('.bm-client')) {
      drawn.remove();
      return null;
    }
    return drawn;
  }
  var drawnTaken = false;
  var DRAWN_KINDS = {edit: 'INPUT.bm-edit', group_box: 'LEGEND', image_radio_button: 'INPUT.bm-pushlike',
    radio_button: 'INPUT', push_button: 'BUTTON', static: 'SPAN.bm-static', sunken_static: 'SPAN.bm-static'};
  function drawnControl(index, type) {
    if (!page.adopted) return null;
    var drawn = page.client.querySelector('[data-index="' + index + '"]');
    if (!drawn) return null;
    var kind = (DRAWN_KINDS[type] || 'SPAN.bm-static').split('.');
    if (drawn.tagName === kind[0] && (!kind[1] || drawn.classList.contains(kind[1]))) return drawn;
    var box = boxOf(drawn);
    if (box.tagName === 'FIELDSET') {
      [].slice.call(box.children, 1).forEach(function (inner) { page.client.appendChild(inner); });
    }
    box.remove();
    return null;
  }

  // The dialog as a screen reader meets it: each group box holds the
  // controls that it frames, in template order, and a group of radio
  // buttons alone (as the program groups them) is a radio group, named by
  // the text that stands over it. Nothing moves on the screen, and Tab
  // keeps the template's order, which is the program's and not the page's.
  function frameGroups() {
    var boxes = page.controls.map(boxOf);
    boxes.forEach(function (frame, outer) {
      if (frame.tagName !== 'FIELDSET') return;
      boxes.forEach(function (box, inner) {
        var rect = page.rects[inner], origin = page.rects[outer];
        if (box.tagName === 'FIELDSET' || !inside(rect, origin)) return;
        box.style.left = rect.left - origin.left + 'px';
        box.style.top = rect.top - origin.top + 'px';
        if (!frame.contains(box)) frame.appendChild(box);  // a drawn dialog's stand framed
      });
    });
    var members = {};
    page.groups.forEach(function (group, index) {
      if (group >= 0) (members[group] = members[group] || []).push(index);
    });
    Object.keys(members).forEach(function (group) {
      var radios = members[group];
      if (radios.length < 2 || !radios.every(function (index) { return boxes[index].classList.contains('bm-radio'); })) return;
      var drawnGroup = boxes[radios[0]].parentNode;
      if (drawnGroup.classList.contains('bm-radio-group') && radios.every(function (index) {
        return boxes[index].parentNode === drawnGroup;
      })) return;  // grouped as drawn
      var radioGroup = document.createElement('div');
      radioGroup.className = 'bm-radio-group';
      radioGroup.setAttribute('role', 'radiogroup');
      var heading = headingOver(radios);
      if (heading) radioGroup.setAttribute('aria-labelledby', heading.id);
      boxes[radios[0]].before(radioGroup);
      radios.forEach(function (index) { radioGroup.appendChild(boxes[index]); });
    });
  }

  // The static text nearest above the controls, across their width.
  function headingOver(indices) {
    var rects = indices.map(function (index) { return page.rects[index]; });
    var top = Math.min.apply(null, rects.map(function (r) { return r.top; }));
    var left = Math.min.apply(null, rects.map(function (r) { return r.left; }));
    var right = Math.max.apply(null, rects.map(function (r) { return r.right; }));
    var best = null, bestBottom = -Infinity;
    page.controls.forEach(function (element, index) {
      var rect = page.rects[index];
      if (!element.classList.contains('bm-static') || rect.bottom > top || rect.right <= left || rect.left >= right) return;
      if (rect.bottom <= bestBottom) return;
      best = element;
      bestBottom = rect.bottom;
    });
    return best;
  }

  // A finger's reach (bitmora.css, for a coarse pointer): each radio button
  // takes a tap anywhere nearer to it than to any other control, the
  // frames' lines and the client area's edges. Each side reaches halfway to
  // the nearest of them across its width (or height); what lies beyond
  // keeps its own place, and a mouse's press lands as on Windows.
  function reachAround() {
    var width = parseFloat(page.client.style.width), height = parseFloat(page.client.style.height);
    var lines = [  // the client area's edges, then each frame's four lines, as rectangles without area
      {left: 0, top: 0, right: width, bottom: 0}, {left: 0, top: height, right: width, bottom: height},
      {left: 0, top: 0, right: 0, bottom: height}, {left: width, top: 0, right: width, bottom: height}];
    var captionMiddle = (parseFloat(page.client.style.fontSize) || 11) / 2;  // where a frame's top line runs
    var controls = [];
    page.controls.forEach(function (element, index) {
      var r = page.rects[index];
      if (boxOf(element).tagName !== 'FIELDSET') return controls.push(r);
      var top = r.top + captionMiddle;
      lines.push({left: r.left, top: top, right: r.right, bottom: top}, {left: r.left, top: r.bottom, right: r.right,
        bottom: r.bottom}, {left: r.left, top: top, right: r.left, bottom: r.bottom},
      {left: r.right, top: top, right: r.right, bottom: r.bottom});
    });
    var others = controls.concat(lines);
    page.controls.forEach(function (element, index) {
      var box = boxOf(element);
      if (box.type !== 'radio' && !box.classList.contains('bm-radio')) return;
      var r = page.rects[index], reach = {left: Infinity, top: Infinity, right: Infinity, bottom: Infinity};
      others.forEach(function (o) {
        if (o === r) return;
        var acrossX = o.left <= r.right && o.right >= r.left, acrossY = o.top <= r.bottom && o.bottom >= r.top;
        if (acrossX && o.bottom <= r.top) reach.top = Math.min(reach.top, (r.top - o.bottom) / 2);
        if (acrossX && o.top >= r.bottom) reach.bottom = Math.min(reach.bottom, (o.top - r.bottom) / 2);
        if (acrossY && o.right <= r.left) reach.left = Math.min(reach.left, (r.left - o.right) / 2);
        if (acrossY && o.left >= r.right) reach.right = Math.min(reach.right, (o.left - r.right) / 2);
      });
      box.classList.add('bm-reach');
      Object.keys(reach).forEach(function (side) {
        box.style.setProperty('--bm-reach-' + side, (isFinite(reach[side]) ? reach[side] : 0) + 'px');
      });
    });
  }

  // A student's own text spacing (letter, word or line spacing set by a
  // style of theirs, as WCAG's text spacing asks for): the texts may then
  // run past their controls rather than be cut (bitmora.css, bm-spaced).
  // An edit, whose neighbours stand right beside it, sets its text smaller
  // as far as its spacing needs, so that all of it shows inside its frame
  // and none lies over another's. Without such a style nothing changes. The
  // page looks again whenever a style joins it or leaves.
  function spacedText() {
    if (!page.client || !page.client.isConnected) return false;
    var style = getComputedStyle(page.client);
    return (parseFloat(style.letterSpacing) || 0) !== 0 || (parseFloat(style.wordSpacing) || 0) !== 0 ||
      style.lineHeight !== 'normal';
  }
  function followSpacing() {
    if (!page.root) return;
    var spaced = spacedText();
    if (spaced !== page.root.classList.contains('bm-spaced')) page.root.classList.toggle('bm-spaced', spaced);
    page.controls.forEach(fitText);
  }
  function fitText(element) {
    if (!isEdit(element)) return;
    var spaced = page.root && page.root.classList.contains('bm-spaced');
    if (!spaced && !element.style.fontSize) return;
    element.style.fontSize = '';
    // The letters and their spacing shrink together (both are in em).
    for (var tries = 0; spaced && tries < 3 && element.scrollWidth > element.clientWidth; ++tries) {
      var size = parseFloat(getComputedStyle(element).fontSize);
      var room = element.clientWidth - 2, need = element.scrollWidth - 2;
      element.style.fontSize = Math.floor(size * room / need * 10) / 10 + 'px';
    }
  }
  if (typeof MutationObserver !== 'undefined' && typeof document !== 'undefined') {
    var isStyle = function (node) { return node.nodeName === 'STYLE' || node.nodeName === 'LINK'; };
    var styles = new MutationObserver(function (records) {
      if (records.some(function (record) {
        return record.type === 'attributes' || [].some.call(record.addedNodes, isStyle) ||
          [].some.call(record.removedNodes, isStyle);
      })) followSpacing();
    });
    [document.head, document.body].forEach(function (parent) {
      if (parent) styles.observe(parent, {childList: true});
    });
    styles.observe(document.documentElement, {childList: true, attributes: true, attributeFilter: ['style', 'class']});
    if (typeof window !== 'undefined') window.addEventListener('load', followSpacing);
  }

  // The dialog on any screen. Where it fits at the template's place at its
  // Windows size it stands there; else it moves up and left as far as it
  // must, and where it does not fit at all it is drawn smaller as a whole,
  // title bar included, never larger (so the browser's zoom still enlarges
  // it). The layout viewport is measured, which a pinch-zoom leaves alone.
  var FIT_MARGIN = 8;
  function fit() {
    var root = page.root, view = document.documentElement;
    if (!root || !root.isConnected || !view.clientWidth || !view.clientHeight) return;
    if (!page.home && root.offsetWidth) {
      // Home is where the style sheet puts the window: its client area at
      // the template's place (--bm-client-x, --bm-client-y).
      page.home = {left: root.offsetLeft, top: root.offsetTop, width: root.offsetWidth, height: root.offsetHeight};
    }
    var home = page.home;
    if (!home) return;
    var scale = 1, left = home.left, top = home.top;
    if (left + home.width > view.clientWidth || top + home.height > view.clientHeight) {
      scale = Math.max(0.1, Math.min(1, (view.clientWidth - 2 * FIT_MARGIN) / home.width,
        (view.clientHeight - 2 * FIT_MARGIN) / home.height));
      left = Math.max(0, Math.min(left, view.clientWidth - FIT_MARGIN - home.width * scale));
      top = Math.max(0, Math.min(top, view.clientHeight - FIT_MARGIN - home.height * scale));
    }
    // At home and full size the style sheet's place stands; writing it again
    // would only cost the page another layout.
    var moved = scale < 1 || left !== home.left || top !== home.top;
    if (!moved && !root.style.left && !root.style.top && !root.style.transform) return;
    root.style.left = moved ? left + 'px' : '';
    root.style.top = moved ? top + 'px' : '';
    root.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
  }
  if (typeof window !== 'undefined') window.addEventListener('resize', fit);

  // A control of the program's kind (`type`) with its flags, at its place
  // in the client area (`at`, pixels); a radio button with the others of
  // its group (`group`, the index of its first).
  page.addControl = function (index, id, type, text, at, group, flags) {
    var element, box;
    var name = nameOf(id);
    var drawn = drawnControl(index, type);
    function made(tag) { return drawn || document.createElement(tag); }
    if (type === 'edit') {
      // The field in a frame of the control's size, which draws its border.
      box = drawn ? drawn.parentNode : document.createElement('span');
      box.className = 'bm-edit-box';
      element = made('input');
      element.type = 'text';
      element.className = 'bm-edit';
      element.value = text;
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.setAttribute('autocorrect', 'off');
      element.setAttribute('autocapitalize', 'off');
      element.readOnly = flags.readOnly;
      // An on-screen keyboard of digits for a number field; the text
      // keyboard, which has the minus sign, blanks and commas, for the rest.
      element.inputMode = flags.digitsOnly ? 'numeric' : 'text';
      if (flags.centred) element.style.textAlign = 'center';
      if (flags.readOnly) box.classList.add('bm-read-only');
      if (flags.clientEdge) box.classList.add('bm-client-edge');
      if (!drawn) box.appendChild(element);
    } else if (type === 'group_box') {
      box = drawn ? drawn.parentNode : document.createElement('fieldset');
      box.className = 'bm-group';
      element = made('legend');
      element.textContent = text;
      if (!drawn) box.appendChild(element);
    } else if (type === 'image_radio_button') {
      element = box = made('input');
      element.type = 'radio';
      element.name = 'bm-group-' + group;
      element.className = 'bm-pushlike' + (flags.flat ? ' bm-flat' : '');
      element.dataset.text = text;
      element.setAttribute('aria-label', name || text);
    } else if (type === 'radio_button') {
      box = drawn ? drawn.parentNode : document.createElement('label');
      box.className = 'bm-radio';
      element = made('input');
      element.type = 'radio';
      element.name = 'bm-group-' + group;
      var caption = drawn ? drawn.nextElementSibling : document.createElement('span');
      caption.textContent = text;
      if (!drawn) box.append(element, caption);
    } else if (type === 'push_button') {
      element = box = made('button');
      element.type = 'button';
      element.className = 'bm-button' + (flags.defaultButton ? ' bm-default' : '');
      element.textContent = text;
    } else {
      element = box = made('span');
      element.className = 'bm-static' + (type === 'sunken_static' ? ' bm-sunken' : '');
      element.textContent = text;
      element.id = 'bm-static-' + index;
    }
    // The control's element carries its id; a group box's is the fieldset.
    (box.tagName === 'FIELDSET' ? box : element).dataset.controlId = id;
    element.dataset.index = index;
    if (name && isEdit(element)) element.setAttribute('aria-label', name);
    if (name) element.lang = page.language;
    // The program moves the focus with the keys; the page's own Tab order
    // holds the dialog alone. A press of the mouse never focuses what takes
    // no focus (the dialog's mousedown).
    element.tabIndex = -1;
    box.classList.add('bm-control');
    if (!flags.visible) box.style.display = 'none';
    page.rects[index] = place(box, at);
    page.groups[index] = group;
    page.controls[index] = element;
    if (!drawn) page.client.appendChild(box);
    if (!flags.enabled) enable(index, false);
  };

  page.setIcon = function (index, url) {
    if (index < 0) {
      var icon = page.root.querySelector('.bm-caption-icon');
      icon.src = url;
      icon.hidden = !url;
      return;
    }
    var element = page.controls[index];
    element.style.backgroundImage = url ? 'url("' + url + '")' : '';
    element.dataset.image = url ? url : '';
  };

  // The accessible name of a control (by id) in a language (by its tag).
  page.nameControl = function (id, language, name) {
    (page.names[language] = page.names[language] || {})[id] = name;
  };
  function nameOf(id) {
    var names = page.names[page.language] || page.names.en || {};
    return names[id];
  }

  // The page's own names for the buttons of its title bar.
  var TITLE_BAR_NAMES = {
    en: {minimize: 'Minimize', close: 'Close'},
    ro: {minimize: 'Minimizeaz\u0103', close: '\u00cenchide'},
  };
  function nameTitleBar() {
    var names = TITLE_BAR_NAMES[page.language] ? page.language : 'en';
    page.root.querySelectorAll('[data-page-name]').forEach(function (button) {
      button.setAttribute('aria-label', TITLE_BAR_NAMES[names][button.dataset.pageName]);
      button.lang = names;
    });
  }

  // The dialog's language (its code in lower case): the page's, and that of
  // the controls' names, each marked with it.
  page.setLanguage = function (language) {
    page.language = language;
    document.documentElement.lang = language;
    if (!page.root) return;
    nameTitleBar();
    page.controls.forEach(function (element) {
      var name = nameOf(element.dataset.controlId);
      if (!name) return;
      if (isEdit(element) || element.classList.contains('bm-pushlike')) element.setAttribute('aria-label', name);
      element.lang = language;
    });
  };

  // What a screen reader hears beyond the controls, politely, in the
  // dialog's language: a status region outside the dialog, which the page
  // has from its start (a region that appears with its first text is not
  // always heard).
  function statusRegion() {
    var region = document.getElementById('bitmora-status');
    if (!region) {
      region = document.createElement('div');
      region.id = 'bitmora-status';
      region.className = 'bm-status';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      region.setAttribute('aria-atomic', 'true');
      document.body.appendChild(region);
    }
    return region;
  }
  page.announce = function (text) {
    var region = statusRegion();
    region.lang = page.language;
    region.textContent = text;
  };
  page.startIdleTimer = function (milliseconds) {
    clearTimeout(page.idleTimer);
    page.idleTimer = setTimeout(function () {
      page.idleTimer = 0;
      push('idle_elapsed');
    }, milliseconds);
  };

  page.enableClose = function (enabled) {
    var close = page.root && page.root.querySelector('.bm-close');
    if (close) close.disabled = !enabled;
  };

  page.showStateIs = function (state) { return Boolean(page.root) && page.root.dataset.showState === state; };

  page.show = function (state) {
    if (!page.root) return;
    page.root.dataset.showState = state;
    page.root.hidden = state === 'hidden';
  };

  page.destroyDialog = destroyDialog;
  function destroyDialog() {
    if (page.root) page.root.remove();
    page.root = page.client = null;
    page.controls = [];
  }

  page.getText = function (index) {
    var element = index < 0 ? page.root.querySelector('.bm-caption') : page.controls[index];
    if (!element) return '';
    if (element.tagName === 'INPUT' && element.type === 'text') return element.value;
    if (element.tagName === 'INPUT') {
      return element.classList.contains('bm-pushlike') ? element.dataset.text
        : element.nextElementSibling.textContent;
    }
    return element.textContent;
  };

  page.setText = function (index, text) {
    if (index < 0) {
      page.root.querySelector('.bm-caption').textContent = text;
      document.title = text;
      return;
    }
    var element = page.controls[index];
    if (isEdit(element)) {
      element.value = text;
      fitText(element);
    } else if (element.tagName === 'INPUT') {
      if (element.classList.contains('bm-pushlike')) {
        element.dataset.text = text;
        if (!nameOf(element.dataset.controlId)) element.setAttribute('aria-label', text);
      } else {
        element.nextElementSibling.textContent = text;
      }
    } else {
      element.textContent = text;
    }
  };

  page.setChecked = function (index, checked) { page.controls[index].checked = checked; };
  page.showDefault = function (index, shown) { page.controls[index].classList.toggle('bm-default', shown); };

  // An edit's selection as the program keeps it: its anchor, then its caret.
  page.selection = function (index) {
    var edit = page.controls[index], backward = edit.selectionDirection === 'backward';
    return backward ? [edit.selectionEnd, edit.selectionStart] : [edit.selectionStart, edit.selectionEnd];
  };
  page.setSelection = function (index, anchor, caret) {
    page.controls[index].setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                                           caret < anchor ? 'backward' : 'forward');
  };
  page.replaceText = function (index, start, end, text) {
    page.controls[index].setRangeText(text, start, end, 'end');
    fitText(page.controls[index]);
  };

  page.enable = enable;
  function enable(index, enabled) {
    var element = page.controls[index];
    if (element.disabled !== undefined) element.disabled = !enabled;
    var box = element.closest('.bm-control') || element;
    box.classList.toggle('bm-disabled', !enabled);
  }

  // The focus where the program puts it (on the dialog itself for none, so
  // that it keeps the keys), which the page does not report back.
  page.focus = focus;
  function focus(index) {
    attachDialog();
    page.quiet = true;
    try {
      (index >= 0 ? page.controls[index] : page.root).focus({preventScroll: true});
    } finally {
      page.quiet = false;
    }
    page.focusIndex = index;
  }

  // The browser's focus back where the program has it, once it has left
  // the dialog for the rest of the page or a box that is gone.
  function refocus() {
    if (page.root && !page.root.contains(document.activeElement) && page.focusIndex >= 0) focus(page.focusIndex);
  }

  // Every key the program may take goes to it first; the browser acts on
  // it only when the program leaves it.
  function onKeyDown(event) {
    var key = page.keys.indexOf(event.key === ' ' ? 'Space' : event.key);
    if (key < 0 || event.metaKey) return;
    if (!Module['_bitmora_page_takes_key'](key, event.shiftKey, event.ctrlKey, event.altKey)) return;
    event.preventDefault();
    push('key_down', key, event.shiftKey, event.ctrlKey, event.altKey);
  }

  // A copy the program makes (Ctrl+C, a cut), as the browser lets a page
  // write the clipboard while the user's key is fresh.
  page.copyToClipboard = function (text) {
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(function () {});
  };

  // What the user puts into an edit in place of its selection goes to the
  // program, which decides what the edit takes: typed text, and a paste or a
  // drop. The page's other edits (a cut, an undo, a word deleted) it makes
  // itself, and reports them.
  var INSERTIONS = {insertText: 1, insertFromPaste: 0, insertFromDrop: 0, insertFromYank: 0, insertReplacementText: 0};
  function onBeforeInput(event) {
    var edit = event.target, typed = INSERTIONS[event.inputType];
    if (!isEdit(edit) || typed === undefined) return;
    var text = event.data !== null ? event.data : event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
    event.preventDefault();
    push('user_edit', indexOf(edit), typed, 0, 0, text);
  }
  function onPaste(event) {
    if (!isEdit(event.target) || !event.clipboardData) return;
    event.preventDefault();
    push('user_edit', indexOf(event.target), 0, 0, 0, event.clipboardData.getData('text/plain'));
  }

  var ICON_SIGNS = {warning: '\u26a0', error: '\u2716', none: ''};

  page.openBox = function (text, caption, icon, mode) {
    var number = page.nextBox++;
    var layer = document.createElement('div');
    layer.className = 'bm-box-layer' + (mode === 'task_modal' ? ' bm-task-modal' : '');
    var box = document.createElement('div');
    box.className = 'bm-box';
    box.lang = 'en';  // a box's texts are English in either language
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-labelledby', 'bm-box-caption-' + number);
    box.setAttribute('aria-describedby', 'bm-box-text-' + number);
    box.dataset.boxIcon = icon;
    box.dataset.boxMode = mode;
    box.dataset.box = number;
    var offset = 20 * (Object.keys(page.boxes).length);
    box.style.transform = 'translate(' + offset + 'px,' + offset + 'px)';
    var bar = document.createElement('div');
    bar.className = 'bm-titlebar';
    var title = document.createElement('span');
    title.className = 'bm-caption';
    title.id = 'bm-box-caption-' + number;
    title.textContent = caption;
    bar.appendChild(title);
    var body = document.createElement('div');
    body.className = 'bm-box-body';
    var sign = document.createElement('span');
    sign.className = 'bm-box-icon';
    sign.setAttribute('aria-hidden', 'true');
    sign.textContent = ICON_SIGNS[icon] || '';
    var message = document.createElement('p');
    message.className = 'bm-box-text';
    message.id = 'bm-box-text-' + number;
    message.textContent = text;
    body.append(sign, message);
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'bm-button bm-default';
    ok.textContent = 'OK';
    ok.addEventListener('click', function () { push('box_answered', number); });
    box.addEventListener('keydown', function (event) {
      // The box's one button answers Enter, Space and Esc; Tab stays in it.
      if (event.key === 'Escape' || event.key === 'Enter') {
        event.preventDefault();
        push('box_answered', number);
      } else if (event.key === 'Tab') {
        event.preventDefault();
      }
    });
    var buttons = document.createElement('div');
    buttons.className = 'bm-box-buttons';
    buttons.appendChild(ok);
    box.append(bar, body, buttons);
    layer.appendChild(box);
    document.body.appendChild(layer);
    page.boxes[number] = layer;
    ok.focus({preventScroll: true});
    return number;
  };

  page.closeBox = function (number) {
    var layer = page.boxes[number];
    if (!layer) return;
    delete page.boxes[number];
    layer.remove();
    refocus();
  };

  page.ended = function (code) {
    var ended = document.getElementById('bitmora-ended');
    if (!ended) return;
    ended.querySelector('.bm-ended-status').textContent = code === 0
      ? 'Bitmora has ended.' : 'Bitmora has ended with status ' + code + '.';
    ended.hidden = false;
    var again = ended.querySelector('button');
    if (again) again.focus();
  };

  return page;
})();
Module['BitmoraPage'] = BitmoraPage;
