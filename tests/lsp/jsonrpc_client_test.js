// Drives `quellin-cli --lsp` through vscode-jsonrpc, the transport of VS Code's own client,
// over every method the server offers, and holds what it answers against the command line
// on the same text: formatting against --write, range formatting against --lines,
// diagnostics against --lint.
//
// node jsonrpc_client_test.js QUELLIN_CLI FIXTURE_FOLDER WORK_FOLDER
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const rpc = require('vscode-jsonrpc/node');
const { applyEdits } = require('./text_edits');

const [cli, fixtures, work] = process.argv.slice(2);

function cliOutput(args, input) {
  const run = childProcess.spawnSync(cli, args, { input, encoding: 'utf8' });
  if (run.status !== 0 && run.status !== 1) throw new Error(`${cli} ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}

// The client asks for four blanks, which count where the project sets nothing: as --spaces 4.
const options = { tabSize: 4, insertSpaces: true };
const indent = ['--spaces', '4'];

// The fixture copied to the work folder, and what --write makes of another copy.
function prepare(name) {
  const file = path.join(work, name);
  fs.copyFileSync(path.join(fixtures, name), file);
  const written = path.join(work, 'written-' + name);
  fs.copyFileSync(file, written);
  cliOutput(['--write', '--quiet', ...indent, written]);
  return { file, uri: pathToFileURL(file).href, text: fs.readFileSync(file, 'utf8'),
           written: fs.readFileSync(written, 'utf8') };
}

async function main() {
  fs.mkdirSync(work, { recursive: true });
  const server = childProcess.spawn(cli, ['--lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const connection = rpc.createMessageConnection(new rpc.StreamMessageReader(server.stdout),
                                                 new rpc.StreamMessageWriter(server.stdin));
  const diagnostics = new Map();
  const waiting = new Map();
  connection.onNotification('textDocument/publishDiagnostics', (params) => {
    diagnostics.set(params.uri, params.diagnostics);
    (waiting.get(params.uri) || (() => {}))();
  });
  const messages = [];
  connection.onNotification('window/showMessage', (params) => messages.push(params));
  connection.listen();
  const published = (uri) => new Promise((resolve) => waiting.set(uri, resolve));
  const open = async (document, languageId = 'asp') => {
    const done = published(document.uri);
    connection.sendNotification('textDocument/didOpen',
                                { textDocument: { uri: document.uri, languageId, version: 1, text: document.text } });
    await done;
  };

  const init = await connection.sendRequest('initialize', { processId: process.pid, rootUri: null, capabilities: {} });
  for (const capability of ['documentFormattingProvider', 'documentRangeFormattingProvider',
                            'documentSymbolProvider', 'foldingRangeProvider']) {
    assert.equal(init.capabilities[capability], true, capability);
  }
  connection.sendNotification('initialized', {});

  // Whole documents: a page in CR LF with non-ASCII text before the edits, a page without a
  // final line break, a VBScript file.
  for (const [name, languageId] of [['page.asp', 'asp'], ['no_final_newline.asp', 'asp'], ['script.vbs', 'vbscript']]) {
    const document = prepare(name);
    await open(document, languageId);
    const edits = await connection.sendRequest('textDocument/formatting', { textDocument: { uri: document.uri }, options });
    assert.ok(edits.length > 0, name);
    assert.equal(applyEdits(document.text, edits), document.written, name);
    // Formatted, it gets no edit.
    const done = published(document.uri);
    connection.sendNotification('textDocument/didChange', {
      textDocument: { uri: document.uri, version: 2 }, contentChanges: [{ text: document.written }] });
    await done;
    assert.deepEqual(await connection.sendRequest('textDocument/formatting', { textDocument: { uri: document.uri }, options }), [], name);
  }

  // A range, after an incremental change that ends in the middle of a line.
  const page = prepare('page.asp');
  await open(page);
  const change = { range: { start: { line: 4, character: 4 }, end: { line: 4, character: 9 } }, text: 'sum, n' };
  const changed = published(page.uri);
  connection.sendNotification('textDocument/didChange', { textDocument: { uri: page.uri, version: 2 }, contentChanges: [change] });
  await changed;
  const text = applyEdits(page.text, [{ range: change.range, newText: change.text }]);
  const range = { start: { line: 6, character: 0 }, end: { line: 8, character: 3 } };
  const rangeEdits = await connection.sendRequest('textDocument/rangeFormatting', { textDocument: { uri: page.uri }, range, options });
  assert.equal(applyEdits(text, rangeEdits),
               cliOutput(['--lines', '7:9', ...indent, '--stdin-filename', page.file], text));

  // Diagnostics: what --lint lists, at the same places.
  const broken = prepare('broken.asp');
  await open(broken);
  const listed = cliOutput(['--lint', broken.file]).trim().split('\n');
  const lines = broken.text.split('\n');
  const shown = diagnostics.get(broken.uri).map((d) => {
    const column = Buffer.byteLength(lines[d.range.start.line].slice(0, d.range.start.character)) + 1;
    return `${broken.file}:${d.range.start.line + 1}:${column}: ${d.message}`;
  });
  assert.deepEqual(shown, listed);

  const symbols = await connection.sendRequest('textDocument/documentSymbol', { textDocument: { uri: 'file:///nowhere/x.vbs' } });
  assert.equal(symbols, null, 'a document not opened has no symbols');
  const script = prepare('script.vbs');
  await open(script, 'vbscript');
  const outline = await connection.sendRequest('textDocument/documentSymbol', { textDocument: { uri: script.uri } });
  assert.deepEqual(outline.map((s) => [s.name, s.children.map((c) => c.name)]), [['Basket', ['Total', 'Count']], ['Main', []]]);
  const folds = await connection.sendRequest('textDocument/foldingRange', { textDocument: { uri: script.uri } });
  assert.ok(folds.some((f) => f.startLine === 0 && f.endLine === 10), JSON.stringify(folds));

  // A NUL byte: no edit, and the user is told why.
  const nul = { uri: pathToFileURL(path.join(work, 'nul.asp')).href, text: '<p>a</p>\n\0\n' };
  await open(nul);
  assert.equal(await connection.sendRequest('textDocument/formatting', { textDocument: { uri: nul.uri }, options }), null);
  assert.equal(messages.length, 1);
  assert.match(messages[0].message, /NUL byte at offset 9/);

  await assert.rejects(connection.sendRequest('textDocument/hover', { textDocument: { uri: page.uri }, position: { line: 0, character: 0 } }),
                       (error) => error.code === -32601);
  const closed = published(page.uri);
  connection.sendNotification('textDocument/didClose', { textDocument: { uri: page.uri } });
  await closed;
  assert.deepEqual(diagnostics.get(page.uri), []);

  assert.equal(await connection.sendRequest('shutdown'), null);
  connection.sendNotification('exit');
  assert.equal(await exited, 0);
  connection.dispose();
  console.log('jsonrpc client: all methods answered as the command line does');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
