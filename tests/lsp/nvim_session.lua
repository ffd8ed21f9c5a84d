-- Drives `zal lsp` from Neovim's built-in client, headless: opens a script,
-- reads the diagnostics, asks for a definition and a completion. Run as
--   ZAL=path/to/zal SCRIPT=path/to/script.txt nvim --headless -n -u NONE -i NONE +"luafile nvim_session.lua"
-- and ends Neovim with status 0 when every answer is as expected.
local function finish(status, message)
  if message then io.stderr:write(message .. '\n') end
  vim.cmd(status == 0 and 'qall!' or 'cquit! ' .. status)
end

local ok, err = pcall(function()
  local zal, script = vim.env.ZAL, vim.env.SCRIPT
  vim.cmd('edit ' .. vim.fn.fnameescape(script))
  local buf = vim.api.nvim_get_current_buf()
  local id = vim.lsp.start_client({ name = 'zal', cmd = { zal, 'lsp' }, root_dir = vim.fn.fnamemodify(script, ':h') })
  assert(id, 'the client did not start')
  assert(vim.lsp.buf_attach_client(buf, id), 'the client did not attach')

  assert(vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20), 'no diagnostics came')
  local unknown
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    if d.code == 'link-unknown' then unknown = d end
  end
  assert(unknown, 'no link-unknown diagnostic: ' .. vim.inspect(vim.diagnostic.get(buf)))
  assert(unknown.source == 'zal' and unknown.lnum == 1, vim.inspect(unknown))
  assert(unknown.message:find("did you mean 'shop'", 1, true), unknown.message)

  local client = vim.lsp.get_client_by_id(id)
  local function ask(method, line, character)
    local reply, why = client.request_sync(method, {
      textDocument = { uri = vim.uri_from_bufnr(buf) },
      position = { line = line, character = character },
    }, 5000, buf)
    assert(reply and not reply.err, method .. ': ' .. vim.inspect(why or reply))
    return reply.result
  end

  local defs = ask('textDocument/definition', 2, 9)  -- "sho": shop and shore
  assert(#defs == 2 and defs[1].range.start.line == 4 and defs[2].range.start.line == 7, vim.inspect(defs))

  local completion = ask('textDocument/completion', 2, 9)
  local labels = {}
  for _, item in ipairs(completion.items) do table.insert(labels, item.label) end
  assert(table.concat(labels, ' ') == 'shop shore', vim.inspect(labels))

  vim.lsp.stop_client(id)
  assert(vim.wait(5000, function() return client.is_stopped() end, 20), 'the server did not stop')
end)

if ok then finish(0) else finish(1, tostring(err)) end
