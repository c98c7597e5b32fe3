// The page half of the browser side: the dialog's elements, their listeners
// and the queue of page events that the program's loop takes. Listeners never
// call into the program; they queue, and the loop (or a call of the side that
// caused the event, such as a focus change) takes what they queued.
var BitmoraPage = (function () {
  'use strict';

  // Event kinds, as the side reads them.
  var CLICKED = 1, SET_FOCUS = 2, KILL_FOCUS = 3, INPUT = 4, KEY = 5, BOX_OK = 6, CLOSE = 7, ACTIVATE = 8;
  var EDIT_LIMIT = 30000;  // what a user may type or paste into an edit
  var KEYS = {Tab: 9, Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, F4: 0x73};

  var page = {
    queue: [],
    wake: null,
    root: null,        // the dialog window element
    client: null,      // its client area, where the controls are
    controls: [],      // elements by the side's control index
    boxes: {},         // open message boxes by number
    nextBox: 1,
    names: {},         // accessible names by control id
    icons: {},         // icon urls by icon id
    rects: [],         // each control's place in the client area, in pixels
    groups: [],        // each control's dialog-manager group, by its first control
    home: null,        // the window's place and size as the template gives them
    languageControl: 0,  // the control that shows the dialog's language code
    baseX: 6, baseY: 13,
  };

  function push(kind, a, b, c) {
    page.queue.push([kind, a | 0, b | 0, c | 0]);
    if (page.wake) {
      var wake = page.wake;
      page.wake = null;
      wake();
    }
  }
  page.push = push;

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

  function baseUnits(name, pointSize, font) {
    if (/^ms shell dlg/i.test(name) && SHELL_FONT_UNITS[pointSize]) return SHELL_FONT_UNITS[pointSize];
    return measureBaseUnits(font);
  }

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
  function mul(dlu, base, per) { return Math.round(dlu * base / per); }
  // A point in dialog units, in pixels.
  page.pixelsOf = function (x, y) { return {x: mul(x, page.baseX, 4), y: mul(y, page.baseY, 8)}; };

  function fontFamily(name) {
    // The shell dialog font is Tahoma or Microsoft Sans Serif on Windows;
    // elsewhere a sans serif of the same widths stands in.
    var family = '"' + name + '", ';
    if (/^ms shell dlg/i.test(name)) family += 'Tahoma, "Microsoft Sans Serif", ';
    return family + '"Liberation Sans", Arial, "DejaVu Sans", sans-serif';
  }

  page.createDialog = function (caption, x, y, width, height, fontName, pointSize) {
    page.destroyDialog();
    var px = Math.round(pointSize * 96 / 72);
    var font = px + 'px ' + fontFamily(fontName);
    var base = baseUnits(fontName, pointSize, font);
    page.baseX = base.x;
    page.baseY = base.y;

    var root = document.createElement('div');
    root.className = 'bm-window';
    root.setAttribute('role', 'dialog');
    root.setAttribute('aria-labelledby', 'bm-caption');
    root.dataset.showState = 'normal';
    // Without a parent the template's position is the client area's on the
    // screen; the window's frame and title bar lie around it (bitmora.css).
    var corner = page.pixelsOf(x, y);
    root.style.setProperty('--bm-client-x', corner.x + 'px');
    root.style.setProperty('--bm-client-y', corner.y + 'px');
    // The dialog itself takes the keys while none of its controls has the
    // focus (the control that had it was disabled).
    root.tabIndex = -1;

    var bar = document.createElement('div');
    bar.className = 'bm-titlebar';
    var icon = document.createElement('img');
    icon.className = 'bm-caption-icon';
    icon.alt = '';
    icon.hidden = true;
    var title = document.createElement('span');
    title.id = 'bm-caption';
    title.className = 'bm-caption';
    title.textContent = caption;
    var minimize = document.createElement('button');
    minimize.type = 'button';
    minimize.className = 'bm-minimize';
    minimize.tabIndex = -1;
    minimize.setAttribute('aria-label', 'Minimize');
    minimize.lang = 'en';
    minimize.textContent = '\u2013';
    minimize.addEventListener('click', function () {
      root.dataset.showState = root.dataset.showState === 'minimized' ? 'normal' : 'minimized';
    });
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'bm-close';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.lang = 'en';
    close.textContent = '\u00d7';
    close.addEventListener('click', function () { push(CLOSE); });
    bar.append(icon, title, minimize, close);

    var client = document.createElement('div');
    client.className = 'bm-client';
    client.style.font = font;
    // Edits set their text in a font of at least 16 px drawn at this size
    // (bitmora.css): a phone's browser zooms the page onto a focused field
    // whose font is smaller, and onto these it does not.
    client.style.setProperty('--bm-text-scale', Math.min(1, px / 16));
    client.style.width = mul(width, base.x, 4) + 'px';
    client.style.height = mul(height, base.y, 8) + 'px';
    root.append(bar, client);

    // A press on what takes no focus (a static text, a group box, the
    // background, the title bar, a disabled control) leaves the focus where
    // it is, as in the dialog manager; a dialog that had lost the focus to
    // the rest of the page gets it back on the control that had it.
    root.addEventListener('mousedown', function (event) {
      var target = event.target;
      // A press on the dialog while a box is open makes the dialog the
      // active window again, as a click on it does on Windows.
      if (Object.keys(page.boxes).length) push(ACTIVATE, 1);
      var takesFocus = (target.tagName === 'INPUT' || target.tagName === 'BUTTON') && !target.disabled &&
          target.dataset.index !== undefined;
      if (takesFocus || target.closest('.bm-radio')) return;
      event.preventDefault();
      if (!root.contains(document.activeElement) && page.lastFocus >= 0 && !Object.keys(page.boxes).length) {
        var last = page.controls[page.lastFocus];
        if (last && !last.disabled) last.focus({preventScroll: true});
      }
    });
    root.addEventListener('keydown', onKeyDown);
    root.addEventListener('beforeinput', onBeforeInput);
    root.addEventListener('focusout', function (event) {
      page.lastFocus = indexOf(event.target);
      if (isEdit(event.target)) push(KILL_FOCUS, indexOf(event.target));
    });
    root.addEventListener('focusin', function (event) {
      if (isEdit(event.target)) push(SET_FOCUS, indexOf(event.target));
    });
    root.addEventListener('input', function (event) {
      if (isEdit(event.target)) push(INPUT, indexOf(event.target));
    });
    root.addEventListener('click', function (event) {
      var target = event.target;
      if (target.tagName === 'BUTTON' && target.dataset.index !== undefined) push(CLICKED, indexOf(target));
      else if (target.tagName === 'INPUT' && target.type === 'radio') push(CLICKED, indexOf(target));
    });

    page.root = root;
    page.client = client;
    page.controls = [];
    page.rects = [];
    page.groups = [];
    page.home = null;
    page.lastFocus = -1;  // the control that had the focus when it left the dialog
    document.title = caption;
  };

  // The dialog joins the page once its controls hold their first values:
  // writing them into a detached tree costs no layout.
  page.attachDialog = function () {
    if (!page.root || page.root.isConnected) return;
    frameGroups();
    (document.getElementById('bitmora') || document.body).appendChild(page.root);
    fit();
  };

  // The place of a control in pixels, which it keeps in its group box.
  function place(element, x, y, width, height) {
    var rect = {left: mul(x, page.baseX, 4), top: mul(y, page.baseY, 8)};
    rect.right = rect.left + mul(width, page.baseX, 4);
    rect.bottom = rect.top + mul(height, page.baseY, 8);
    element.style.left = rect.left + 'px';
    element.style.top = rect.top + 'px';
    element.style.width = rect.right - rect.left + 'px';
    element.style.height = rect.bottom - rect.top + 'px';
    return rect;
  }
  function inside(rect, outer) {
    return rect.left >= outer.left && rect.right <= outer.right && rect.top >= outer.top && rect.bottom <= outer.bottom;
  }
  function boxOf(element) { return element.closest('.bm-control') || element; }

  // The dialog as a screen reader meets it: each group box holds the
  // controls that it frames, in template order, and a dialog-manager group
  // of radio buttons alone is a radio group, named by the text that stands
  // over it. Nothing moves on the screen, and Tab keeps the template's
  // order, which is the dialog manager's and not the page's.
  function frameGroups() {
    var boxes = page.controls.map(boxOf);
    boxes.forEach(function (frame, outer) {
      if (frame.tagName !== 'FIELDSET') return;
      boxes.forEach(function (box, inner) {
        var rect = page.rects[inner], origin = page.rects[outer];
        if (box.tagName === 'FIELDSET' || !inside(rect, origin)) return;
        box.style.left = rect.left - origin.left + 'px';
        box.style.top = rect.top - origin.top + 'px';
        frame.appendChild(box);
      });
    });
    var members = {};
    page.groups.forEach(function (group, index) { (members[group] = members[group] || []).push(index); });
    Object.keys(members).forEach(function (group) {
      var radios = members[group];
      if (radios.length < 2 || !radios.every(function (index) { return boxes[index].classList.contains('bm-radio'); })) return;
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

  // Style bits the page looks at.
  var WS_BORDER = 0x00800000, WS_DISABLED = 0x08000000, WS_TABSTOP = 0x00010000;
  var BS_TYPEMASK = 0x0F, BS_DEFPUSHBUTTON = 0x1, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9;
  var BS_ICON = 0x40, BS_PUSHLIKE = 0x1000, BS_FLAT = 0x8000;
  var ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_READONLY = 0x0800, ES_NUMBER = 0x2000;
  var SS_SUNKEN = 0x1000, WS_EX_CLIENTEDGE = 0x200;

  page.addControl = function (index, id, className, text, style, exStyle, x, y, width, height, group) {
    var element, box;
    var type = style & BS_TYPEMASK;
    var name = page.names[id];
    if (className === 'edit') {
      // The field in a frame of the control's size, which draws its border.
      box = document.createElement('span');
      box.className = 'bm-edit-box';
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'bm-edit';
      element.value = text;
      element.maxLength = EDIT_LIMIT;
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.setAttribute('autocorrect', 'off');
      element.setAttribute('autocapitalize', 'off');
      element.readOnly = (style & ES_READONLY) !== 0;
      // An on-screen keyboard of digits for a number field; the text
      // keyboard, which has the minus sign, blanks and commas, for the rest.
      element.inputMode = (style & ES_NUMBER) ? 'numeric' : 'text';
      if (style & ES_NUMBER) element.dataset.number = '';
      if (style & ES_CENTER) element.style.textAlign = 'center';
      else if (style & ES_RIGHT) element.style.textAlign = 'right';
      if (element.readOnly) box.classList.add('bm-read-only');
      if (exStyle & WS_EX_CLIENTEDGE) box.classList.add('bm-client-edge');
      else if (style & WS_BORDER) box.classList.add('bm-border');
      box.appendChild(element);
    } else if (className === 'button' && type === BS_GROUPBOX) {
      box = document.createElement('fieldset');
      box.className = 'bm-group';
      element = document.createElement('legend');
      element.textContent = text;
      box.appendChild(element);
    } else if (className === 'button' && type === BS_AUTORADIOBUTTON && (style & BS_PUSHLIKE)) {
      element = box = document.createElement('input');
      element.type = 'radio';
      element.name = 'bm-group-' + group;
      element.className = 'bm-pushlike' + ((style & BS_FLAT) ? ' bm-flat' : '');
      element.dataset.text = text;
      element.setAttribute('aria-label', name || text);
      element.dataset.icon = (style & BS_ICON) ? 'wanted' : '';
    } else if (className === 'button' && type === BS_AUTORADIOBUTTON) {
      box = document.createElement('label');
      box.className = 'bm-radio';
      element = document.createElement('input');
      element.type = 'radio';
      element.name = 'bm-group-' + group;
      var caption = document.createElement('span');
      caption.textContent = text;
      box.append(element, caption);
    } else if (className === 'button') {
      element = box = document.createElement('button');
      element.type = 'button';
      element.className = 'bm-button' + (type === BS_DEFPUSHBUTTON ? ' bm-default' : '');
      element.textContent = text;
    } else {
      element = box = document.createElement('span');
      element.className = 'bm-static' + ((style & SS_SUNKEN) ? ' bm-sunken' : '');
      element.textContent = text;
      element.id = 'bm-static-' + index;
    }
    // The control's element carries its id; a group box's is the fieldset.
    (box.tagName === 'FIELDSET' ? box : element).dataset.controlId = id;
    element.dataset.index = index;
    element.dataset.style = style >>> 0;
    if (name && element.tagName === 'INPUT' && element.type === 'text') element.setAttribute('aria-label', name);
    if (name) element.lang = 'en';  // the names are English in either language
    if (element.disabled !== undefined) element.disabled = (style & WS_DISABLED) !== 0;
    // Only tab stops are in the page's own tab order; the rest can still be
    // focused by the program, as the dialog manager's arrow keys focus even a
    // static text. A press of the mouse never focuses what takes no focus.
    element.tabIndex = (style & WS_TABSTOP) ? 0 : -1;
    box.classList.add('bm-control');
    page.rects[index] = place(box, x, y, width, height);
    page.groups[index] = group;
    page.controls[index] = element;
    page.client.appendChild(box);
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

  page.show = function (state) {
    if (!page.root) return;
    page.root.dataset.showState = state;
    page.root.hidden = state === 'hidden';
  };

  page.destroyDialog = function () {
    if (page.root) page.root.remove();
    page.root = page.client = null;
    page.controls = [];
  };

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
    if (+element.dataset.controlId === page.languageControl) showLanguage(text);
    if (element.tagName === 'INPUT' && element.type === 'text') {
      element.value = text;
      element.setSelectionRange(0, 0);
    } else if (element.tagName === 'INPUT') {
      if (element.classList.contains('bm-pushlike')) {
        element.dataset.text = text;
        if (!page.names[element.dataset.controlId]) element.setAttribute('aria-label', text);
      } else {
        element.nextElementSibling.textContent = text;
      }
    } else {
      element.textContent = text;
    }
  };

  // The page's language is the dialog's, as the control that shows its
  // code (EN, RO) says.
  function showLanguage(code) {
    code = code.trim();
    if (/^[a-z]{2,3}$/i.test(code)) document.documentElement.lang = code.toLowerCase();
  }

  page.enable = function (index, enabled) {
    var element = page.controls[index];
    if (element.disabled === undefined) {
      element.classList.toggle('bm-disabled', !enabled);
      return;
    }
    // A control that is disabled gives up the focus first, and says so; the
    // dialog keeps the keys.
    if (!enabled && document.activeElement === element) {
      element.blur();
      page.root.focus({preventScroll: true});
    }
    element.disabled = !enabled;
    var box = element.closest('.bm-control');
    if (box) box.classList.toggle('bm-disabled', !enabled);
  };
  page.isEnabled = function (index) {
    var element = page.controls[index];
    return element.disabled === undefined ? !element.classList.contains('bm-disabled') : !element.disabled;
  };

  page.setTabStop = function (index, stop) { page.controls[index].tabIndex = stop ? 0 : -1; };

  page.focused = function () {
    var active = document.activeElement;
    return page.root && page.root.contains(active) ? indexOf(active) : -1;
  };
  page.focus = function (index) {
    if (index >= 0) {
      page.controls[index].focus({preventScroll: true});
    } else {
      var active = document.activeElement;
      if (page.root && page.root.contains(active)) active.blur();
    }
  };

  // Keys the dialog manager takes: Tab, Enter and Esc always; the arrows
  // except in an edit, which keeps them for its caret; Alt+F4.
  function onKeyDown(event) {
    var code = KEYS[event.key];
    if (!code || event.ctrlKey || event.metaKey) return;
    if (code === 0x73) {
      if (!event.altKey) return;
      event.preventDefault();
      push(KEY, code, 0, 1);
      return;
    }
    if (event.altKey) return;
    if (code >= 37 && code <= 40 && isEdit(event.target)) {
      // A one-line edit of the dialog manager: the caret moves one character
      // from the selection's active end, Up as Left and Down as Right, and
      // the selection goes unless Shift extends it.
      event.preventDefault();
      var edit = event.target, back = code === 37 || code === 38;
      var backward = edit.selectionDirection === 'backward';
      var anchor = backward ? edit.selectionEnd : edit.selectionStart;
      var active = backward ? edit.selectionStart : edit.selectionEnd;
      var caret = Math.max(0, Math.min(edit.value.length, active + (back ? -1 : 1)));
      if (!event.shiftKey) anchor = caret;
      edit.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret), caret < anchor ? 'backward' : 'forward');
      return;
    }
    event.preventDefault();
    push(KEY, code, event.shiftKey ? 1 : 0, 0);
  }

  // Typed characters reach the program as its ANSI message loop hands them
  // on: one its code page cannot hold as its nearest likeness or '?' (the
  // program's own conversion, bitmora_typed_character), and the edit shows
  // what the program got. A
  // number edit then refuses what is not a digit; a paste goes through
  // unchanged, as in the dialog manager.
  function typedAsTheProgramGetsIt(text) {
    var got = '';
    for (var character of text)
      got += String.fromCodePoint(Module['_bitmora_typed_character'](character.codePointAt(0)));
    return got;
  }
  function onBeforeInput(event) {
    if (!isEdit(event.target) || event.inputType !== 'insertText' || event.data === null) return;
    var typed = typedAsTheProgramGetsIt(event.data);
    if (event.target.dataset.number !== undefined && /[^0-9]/.test(typed)) {
      event.preventDefault();
    } else if (typed !== event.data) {
      event.preventDefault();
      page.edit(event.target, typed, 'type');
    }
  }

  // An edit of the user's kind made from a script (a typed character that
  // the program gets as another, the test driver's keys and pastes): the
  // selection replaced as typing, pasting or deleting does, within the
  // limit, then the input event that the browser sends for such an edit
  // (whenever something was removed or inserted, even if the text comes out
  // as it was).
  var INPUT_TYPES = page.inputTypes = {type: 'insertText', paste: 'insertFromPaste', back: 'deleteContentBackward',
    forward: 'deleteContentForward'};
  page.edit = function (element, text, how) {
    var start = element.selectionStart, end = element.selectionEnd;
    if (how === 'back' && start === end && start > 0) start -= 1;
    if (how === 'forward' && start === end && end < element.value.length) end += 1;
    var kept = element.value.length - (end - start);
    var inserted = text.substring(0, Math.max(0, EDIT_LIMIT - kept));
    if (start === end && !inserted) return;
    element.setRangeText(inserted, start, end, 'end');
    element.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: INPUT_TYPES[how], data: inserted || null}));
  };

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
    ok.addEventListener('click', function () { push(BOX_OK, number); });
    box.addEventListener('mousedown', function () { push(ACTIVATE, 0); });  // the box is the active window now
    box.addEventListener('keydown', function (event) {
      // The box's one button answers Enter, Space and Esc; Tab stays in it.
      if (event.key === 'Escape' || event.key === 'Enter') {
        event.preventDefault();
        push(BOX_OK, number);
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
