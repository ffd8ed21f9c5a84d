// Starts `zal lsp` for conversation scripts through vscode-languageclient.
'use strict';
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate() {
  const command = vscode.workspace.getConfiguration('zal').get('path', 'zal');
  // TransportKind.stdio makes the client add --stdio, which zal lsp accepts.
  const server = { command, args: ['lsp'], transport: TransportKind.stdio };
  client = new LanguageClient('zal', 'Zal conversation scripts', server, {
    documentSelector: [{ scheme: 'file', language: 'zal-script' }, { scheme: 'untitled', language: 'zal-script' }],
  });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
