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
    root.style.setProperty('--bm-client-x', mul(x, base.x, 4) + 'px');
    root.style.setProperty('--bm-client-y', mul(y, base.y, 8) + 'px');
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
    minimize.textContent = '\u2013';
    minimize.addEventListener('click', function () {
      root.dataset.showState = root.dataset.showState === 'minimized' ? 'normal' : 'minimized';
    });
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'bm-close';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    close.addEventListener('click', function () { push(CLOSE); });
    bar.append(icon, title, minimize, close);

    var client = document.createElement('div');
    client.className = 'bm-client';
    client.style.font = font;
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
    page.lastFocus = -1;  // the control that had the focus when it left the dialog
    document.title = caption;
  };

  // The dialog joins the page once its controls hold their first values:
  // writing them into a detached tree costs no layout.
  page.attachDialog = function () {
    if (page.root && !page.root.isConnected) (document.getElementById('bitmora') || document.body).appendChild(page.root);
  };

  function place(element, x, y, width, height) {
    element.style.left = mul(x, page.baseX, 4) + 'px';
    element.style.top = mul(y, page.baseY, 8) + 'px';
    element.style.width = mul(width, page.baseX, 4) + 'px';
    element.style.height = mul(height, page.baseY, 8) + 'px';
  }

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
      element = box = document.createElement('input');
      element.type = 'text';
      element.className = 'bm-edit';
      element.value = text;
      element.maxLength = EDIT_LIMIT;
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.readOnly = (style & ES_READONLY) !== 0;
      if (style & ES_NUMBER) {
        element.inputMode = 'numeric';
        element.dataset.number = '';
      }
      if (style & ES_CENTER) element.style.textAlign = 'center';
      else if (style & ES_RIGHT) element.style.textAlign = 'right';
      if (exStyle & WS_EX_CLIENTEDGE) element.classList.add('bm-client-edge');
      else if (style & WS_BORDER) element.classList.add('bm-border');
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
    if (element.disabled !== undefined) element.disabled = (style & WS_DISABLED) !== 0;
    // Only tab stops are in the page's own tab order; the rest can still be
    // focused by the program, as the dialog manager's arrow keys focus even a
    // static text. A press of the mouse never focuses what takes no focus.
    element.tabIndex = (style & WS_TABSTOP) ? 0 : -1;
    box.classList.add('bm-control');
    place(box, x, y, width, height);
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
