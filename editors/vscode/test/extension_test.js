// The extension's code outside VS Code: with a stand-in `vscode` module it starts the server
// from its setting, registers for asp and vbscript, and its formatting edits make what
// `quellin-cli --write` makes; a formatted buffer gets none, nor does one with a NUL byte,
// whose fault is shown to the user.
//
// node extension_test.js QUELLIN_CLI FIXTURE_FOLDER WORK_FOLDER
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const Module = require('node:module');
const path = require('node:path');

// require('vscode') finds the stand-in.
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  if (request === 'vscode') return path.join(__dirname, 'vscode_stand_in.js');
  return resolve.call(this, request, ...rest);
};

const vscode = require('vscode');
const extension = require('../extension');

const [cli, fixtures, work] = process.argv.slice(2);
const { recorded, TextDocument, open } = vscode.standIn;

// Edits as the protocol writes them, applied last first.
function applied(text, edits) {
  const document = new TextDocument(vscode.Uri.parse('untitled:x'), 'asp', text);
  const placed = edits.map((edit) => ({ begin: document.offsetAt(edit.range.start),
                                        end: document.offsetAt(edit.range.end), text: edit.newText }));
  placed.sort((a, b) => b.begin - a.begin);
  for (const edit of placed) text = text.slice(0, edit.begin) + edit.text + text.slice(Math.min(edit.end, text.length));
  return text;
}

function written(name) {
  const copy = path.join(work, 'vscode-written-' + name);
  fs.copyFileSync(path.join(fixtures, name), copy);
  childProcess.execFileSync(cli, ['--write', '--quiet', copy]);
  return fs.readFileSync(copy, 'utf8');
}

async function main() {
  fs.mkdirSync(work, { recursive: true });
  recorded.settings['quellin.path'] = cli;
  const subscriptions = [];
  await extension.activate({ subscriptions, extensionPath: path.dirname(__dirname) });

  const formatting = recorded.providers.find((p) => p.kind === 'registerDocumentFormattingEditProvider');
  assert.ok(formatting, 'a formatting provider is registered');
  const languages = new Set(formatting.selector.map((filter) => filter.language));
  assert.deepEqual([...languages].sort(), ['asp', 'vbscript']);
  for (const kind of ['registerDocumentRangeFormattingEditProvider', 'registerDocumentSymbolProvider',
                      'registerFoldingRangeProvider']) {
    assert.ok(recorded.providers.some((p) => p.kind === kind), kind);
  }

  const options = { tabSize: 2, insertSpaces: true };
  const token = new vscode.CancellationTokenSource().token;
  const format = async (name, languageId, text) => {
    const document = new TextDocument(vscode.Uri.file(path.join(work, name)), languageId, text);
    open(document);
    return (await formatting.provider.provideDocumentFormattingEdits(document, options, token)) || [];
  };

  for (const [name, languageId] of [['page.asp', 'asp'], ['no_final_newline.asp', 'asp'], ['script.vbs', 'vbscript']]) {
    const text = fs.readFileSync(path.join(fixtures, name), 'utf8');
    const edits = await format(name, languageId, text);
    assert.ok(edits.length > 0, name);
    assert.equal(applied(text, edits), written(name), name);
    assert.deepEqual(await format('formatted-' + name, languageId, written(name)), [], name);
  }

  assert.deepEqual(await format('nul.asp', 'asp', '<p>a</p>\n\0\n'), []);
  assert.equal(recorded.messages.length, 1, JSON.stringify(recorded.messages));
  assert.equal(recorded.messages[0].level, 'error');
  assert.match(recorded.messages[0].message, /NUL byte at offset 9/);

  await extension.deactivate();
  console.log('vscode extension: registered for asp and vbscript, edits as the command line makes them');
  process.exit(0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
