// A stand-in for the `vscode` module, enough of it for vscode-languageclient to start a
// server, follow documents and register its providers outside VS Code. What the test needs
// to see is recorded: the providers registered with their selectors, the messages shown,
// the diagnostics set. Anything else the client touches is a harmless stub.
'use strict';

const path = require('node:path');

// A value that is any function, constructor, object or enum member asked of it.
function stub() {
  const target = function () {};
  return new Proxy(target, {
    get: (_, key) => (key === Symbol.toPrimitive ? () => 0 : key === 'then' ? undefined : stub()),
    apply: () => stub(),
    construct: () => stub(),
  });
}

class Disposable {
  constructor(dispose) { this.dispose = dispose || (() => {}); }
  static from(...items) { return new Disposable(() => items.forEach((item) => item && item.dispose && item.dispose())); }
}

class EventEmitter {
  constructor() {
    this.listeners = [];
    this.event = (listener, thisArg) => {
      const bound = listener.bind(thisArg);
      this.listeners.push(bound);
      return new Disposable(() => { this.listeners = this.listeners.filter((l) => l !== bound); });
    };
  }
  fire(value) { this.listeners.forEach((listener) => listener(value)); }
  dispose() { this.listeners = []; }
}

class Position {
  constructor(line, character) { this.line = line; this.character = character; }
}

class Range {
  constructor(a, b, c, d) {
    if (a instanceof Position) {
      this.start = a;
      this.end = b;
    } else {
      this.start = new Position(a, b);
      this.end = new Position(c, d);
    }
  }
}

class TextEdit {
  constructor(range, newText) { this.range = range; this.newText = newText; }
  static replace(range, newText) { return new TextEdit(range, newText); }
}

class Uri {
  constructor(scheme, fsPath) { this.scheme = scheme; this.fsPath = fsPath; this.path = fsPath; }
  static file(file) { return new Uri('file', path.resolve(file)); }
  static parse(text) {
    if (text.startsWith('file://')) return new Uri('file', decodeURIComponent(text.slice(7)));
    const colon = text.indexOf(':');
    return new Uri(text.slice(0, colon), text.slice(colon + 1));
  }
  toString() { return this.scheme === 'file' ? 'file://' + encodeURI(this.fsPath) : this.scheme + ':' + this.path; }
  with() { return this; }
}

class CancellationTokenSource {
  constructor() {
    const emitter = new EventEmitter();
    this.token = { isCancellationRequested: false, onCancellationRequested: emitter.event };
  }
  cancel() { this.token.isCancellationRequested = true; }
  dispose() {}
}

class CancellationError extends Error {}

// A document as the client reads it: its text, lines and offsets.
class TextDocument {
  constructor(uri, languageId, text) {
    this.uri = uri;
    this.fileName = uri.fsPath;
    this.languageId = languageId;
    this.version = 1;
    this.isClosed = false;
    this.isDirty = false;
    this.isUntitled = uri.scheme === 'untitled';
    this.text = text;
  }
  getText() { return this.text; }
  get lineCount() { return this.text.split(/\r\n|\r|\n/).length; }
  offsetAt(position) {
    const lines = this.text.split(/(?<=\r\n|\r(?!\n)|\n)/);
    let offset = 0;
    for (let line = 0; line < position.line && line < lines.length; ++line) offset += lines[line].length;
    return offset + position.character;
  }
  positionAt(offset) {
    const before = this.text.slice(0, offset).split(/\r\n|\r|\n/);
    return new Position(before.length - 1, before[before.length - 1].length);
  }
}

const recorded = {
  providers: [],    // { kind, selector, provider }
  messages: [],     // { level, message }
  diagnostics: new Map(),
  settings: {},     // "section.key": value
};

const opened = new EventEmitter();
const closed = new EventEmitter();
const changed = new EventEmitter();

function register(kind) {
  return (selector, provider) => {
    recorded.providers.push({ kind, selector, provider });
    return new Disposable();
  };
}

function matches(selector, document) {
  const filters = Array.isArray(selector) ? selector : [selector];
  return filters.some((filter) => (typeof filter === 'string' ? filter === document.languageId
    : (!filter.language || filter.language === document.languageId) &&
      (!filter.scheme || filter.scheme === document.uri.scheme))) ? 10 : 0;
}

function show(level) {
  return (message) => {
    recorded.messages.push({ level, message });
    return Promise.resolve(undefined);
  };
}

const event = () => new Disposable();

const languages = new Proxy({
  match: matches,
  createDiagnosticCollection: (name) => ({
    name,
    set: (uri, diagnostics) => recorded.diagnostics.set(uri.toString(), diagnostics),
    delete: (uri) => recorded.diagnostics.delete(uri.toString()),
    clear: () => recorded.diagnostics.clear(),
    forEach: () => {},
    get: (uri) => recorded.diagnostics.get(uri.toString()),
    has: (uri) => recorded.diagnostics.has(uri.toString()),
    dispose: () => {},
  }),
}, { get: (target, key) => target[key] || (String(key).startsWith('register') ? register(String(key)) : stub()) });

const workspace = new Proxy({
  textDocuments: [],
  workspaceFolders: undefined,
  getConfiguration: (section) => ({
    get: (key, fallback) => recorded.settings[section ? section + '.' + key : key] ?? fallback,
    has: () => false,
    inspect: () => undefined,
    update: () => Promise.resolve(),
  }),
  onDidOpenTextDocument: opened.event,
  onDidCloseTextDocument: closed.event,
  onDidChangeTextDocument: changed.event,
}, { get: (target, key) => (key in target ? target[key] : String(key).startsWith('on') ? event : stub()) });

const window = new Proxy({
  showErrorMessage: show('error'),
  showWarningMessage: show('warning'),
  showInformationMessage: show('information'),
  activeTextEditor: undefined,
  visibleTextEditors: [],
  tabGroups: { all: [], onDidChangeTabs: event, onDidChangeTabGroups: event },
}, { get: (target, key) => (key in target ? target[key] : String(key).startsWith('on') ? event : stub()) });

const stand_in = {
  version: '1.82.0',
  env: { language: 'en', appName: 'stand-in', machineId: 'stand-in', openExternal: () => Promise.resolve(true) },
  Disposable, EventEmitter, Position, Range, TextEdit, Uri, CancellationTokenSource, CancellationError,
  DiagnosticSeverity: { Error: 0, Warning: 1, Information: 2, Hint: 3 },
  languages, workspace, window,
  commands: { registerCommand: () => new Disposable(), executeCommand: () => Promise.resolve() },
  // For the test: documents as VS Code opens them, and what was recorded.
  standIn: { recorded, TextDocument, open: (document) => { workspace.textDocuments.push(document); opened.fire(document); } },
};

module.exports = new Proxy(stand_in, { get: (target, key) => (key in target ? target[key] : stub()) });
