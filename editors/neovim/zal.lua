-- zal lsp in Neovim's built-in client: put this file in ~/.config/nvim/plugin/
-- (or source it from init.lua). Scripts are *.txt files under a scripts/
-- folder here; change the pattern to match yours.
vim.filetype.add({ pattern = { ['.*/scripts/.*%.txt'] = 'zalscript' }, extension = { zal = 'zalscript' } })

vim.api.nvim_create_autocmd('FileType', {
  pattern = 'zalscript',
  callback = function(args)
    vim.lsp.start({
      name = 'zal',
      cmd = { 'zal', 'lsp' },
      root_dir = vim.fs.dirname(vim.api.nvim_buf_get_name(args.buf)),
    })
  end,
})
