// Quellin for VS Code: a language client that starts `quellin-cli --lsp` for Classic ASP and
// VBScript documents. Formatting, range formatting, diagnostics, the outline and folding all
// come from the server; the extension only says which program to start and for what.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

// Files on disk and unsaved buffers alike.
const documentSelector = [
  { scheme: 'file', language: 'asp' },
  { scheme: 'file', language: 'vbscript' },
  { scheme: 'untitled', language: 'asp' },
  { scheme: 'untitled', language: 'vbscript' },
];

// The program in the setting "quellin.path", or quellin-cli from PATH.
function serverCommand() {
  const configured = vscode.workspace.getConfiguration('quellin').get('path', '');
  return configured || 'quellin-cli';
}

let client;

async function activate(context) {
  client = new LanguageClient('quellin', 'Quellin',
                              { command: serverCommand(), args: ['--lsp'] },
                              { documentSelector });
  context.subscriptions.push(client);
  await client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate, documentSelector };
