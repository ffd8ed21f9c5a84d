// A whole session of the protocol's own Node client library with the built
// `zal lsp`: initialize, open a script, diagnostics, each query, an edit,
// close, shutdown and exit. Usage: node node_session.js ZAL
'use strict';
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const p = require('vscode-languageserver-protocol/node');

const zal = process.argv[2];
const uri = 'file:///tmp/zal-node-session/s.txt';
const script = [
  '[page="start"]',       // 0
  '  \u00e9 [goto="shpo"]', // 1: unknown, did you mean 'shop'
  '[goto="sho"]',         // 2: shop and shore
  '[endpage]',            // 3
  '[page="shop"]',        // 4
  '[goto="exit"]',        // 5
  '[endpage]',            // 6
  '[page="shore"]',       // 7
  '[goto="START"]',       // 8
  '[endpage]',            // 9
  '',
].join('\n');

const timer = setTimeout(() => { console.error('timed out'); process.exit(1); }, 20000);

async function main() {
  const server = spawn(zal, ['lsp', '--stdio'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const connection = p.createProtocolConnection(
    new p.StreamMessageReader(server.stdout), new p.StreamMessageWriter(server.stdin));
  const published = [];
  let waiting = null;
  connection.onNotification(p.PublishDiagnosticsNotification.type, (params) => {
    published.push(params);
    if (waiting) waiting();
  });
  const nextDiagnostics = (count) => new Promise((resolve) => {
    const check = () => { if (published.length >= count) { waiting = null; resolve(published[count - 1]); } };
    waiting = check;
    check();
  });
  connection.listen();

  const init = await connection.sendRequest(p.InitializeRequest.type, {
    processId: process.pid, rootUri: null, capabilities: {}, workspaceFolders: null,
  });
  assert.equal(init.capabilities.textDocumentSync.change, p.TextDocumentSyncKind.Incremental);
  assert.equal(init.capabilities.positionEncoding, 'utf-16');
  await connection.sendNotification(p.InitializedNotification.type, {});

  await connection.sendNotification(p.DidOpenTextDocumentNotification.type, {
    textDocument: { uri, languageId: 'zal', version: 1, text: script },
  });
  const first = await nextDiagnostics(1);
  assert.equal(first.version, 1);
  const unknown = first.diagnostics.find((d) => d.code === 'link-unknown');
  assert.ok(unknown, JSON.stringify(first));
  assert.equal(unknown.source, 'zal');
  assert.equal(unknown.severity, p.DiagnosticSeverity.Error);
  assert.match(unknown.message, /did you mean 'shop'/);
  assert.equal(unknown.range.start.line, 1);

  const doc = { uri };
  const defs = await connection.sendRequest(p.DefinitionRequest.type, { textDocument: doc, position: { line: 2, character: 9 } });
  assert.deepEqual(defs.map((l) => l.range.start.line), [4, 7]);
  const refs = await connection.sendRequest(p.ReferencesRequest.type, {
    textDocument: doc, position: { line: 0, character: 9 }, context: { includeDeclaration: false },
  });
  assert.deepEqual(refs.map((l) => l.range), [{ start: { line: 8, character: 7 }, end: { line: 8, character: 12 } }]);
  const completion = await connection.sendRequest(p.CompletionRequest.type, { textDocument: doc, position: { line: 2, character: 9 } });
  assert.deepEqual(completion.items.map((i) => i.label), ['shop', 'shore']);
  const symbols = await connection.sendRequest(p.DocumentSymbolRequest.type, { textDocument: doc });
  assert.deepEqual(symbols.map((s) => s.name), ['start', 'shop', 'shore']);
  const actions = await connection.sendRequest(p.CodeActionRequest.type, {
    textDocument: doc, range: unknown.range, context: { diagnostics: [unknown] },
  });
  assert.equal(actions[0].title, "change to 'shop'");
  const fix = actions[0].edit.changes[uri][0];
  assert.deepEqual(fix.range, { start: { line: 1, character: 11 }, end: { line: 1, character: 15 } });
  const rename = await connection.sendRequest(p.RenameRequest.type, {
    textDocument: doc, position: { line: 0, character: 8 }, newName: 'begin',
  });
  assert.equal(rename.changes[uri].length, 2);

  // The quick fix, as the editor would apply it: the unknown link is gone.
  await connection.sendNotification(p.DidChangeTextDocumentNotification.type, {
    textDocument: { uri, version: 2 }, contentChanges: [{ range: fix.range, text: fix.newText }],
  });
  const second = await nextDiagnostics(2);
  assert.equal(second.version, 2);
  assert.ok(!second.diagnostics.some((d) => d.code === 'link-unknown'), JSON.stringify(second));

  await connection.sendNotification(p.DidCloseTextDocumentNotification.type, { textDocument: doc });
  const closed = await nextDiagnostics(3);
  assert.deepEqual(closed.diagnostics, []);

  await assert.rejects(connection.sendRequest('zal/unknown', {}), (e) => e.code === p.ErrorCodes.MethodNotFound);
  await connection.sendRequest(p.ShutdownRequest.type);
  await connection.sendNotification(p.ExitNotification.type);
  assert.equal(await exited, 0);
  connection.dispose();
  clearTimeout(timer);
}

main().catch((e) => { console.error(e); process.exit(1); });
