-- Drives `quellin-cli --lsp` from Neovim's own client, headless: whole-document formatting,
-- range formatting and diagnostics, each held against the command line on the same file.
--
-- QUELLIN_CLI=... QUELLIN_FIXTURES=... QUELLIN_WORK=... nvim --headless --clean -c 'luafile neovim_test.lua'
local cli = os.getenv('QUELLIN_CLI')
local fixtures = os.getenv('QUELLIN_FIXTURES')
local work = os.getenv('QUELLIN_WORK')
vim.fn.mkdir(work, 'p')

local function read(path)
  local file = assert(io.open(path, 'rb'))
  local bytes = file:read('*a')
  file:close()
  return bytes
end

local function copy(name, to)
  local file = assert(io.open(to, 'wb'))
  file:write(read(fixtures .. '/' .. name))
  file:close()
  return to
end

local function shell(command)
  vim.fn.system({ 'sh', '-c', command })
end

local function expect_same(what, got, expected)
  if got ~= expected then
    error(what .. ':\n--- got\n' .. got .. '\n--- expected\n' .. expected)
  end
end

-- The file opened in a buffer with the server attached; the buffer indents by two blanks,
-- which the formatting requests carry.
local function edit(path)
  vim.cmd('edit! ' .. vim.fn.fnameescape(path))
  local buffer = vim.api.nvim_get_current_buf()
  vim.bo[buffer].expandtab = true
  vim.bo[buffer].shiftwidth = 2
  local id = vim.lsp.start_client({ name = 'quellin', cmd = { cli, '--lsp' }, root_dir = work })
  vim.lsp.buf_attach_client(buffer, id)
  local client = vim.lsp.get_client_by_id(id)
  assert(vim.wait(5000, function() return client.initialized end), 'the server did not start')
  return buffer, client
end

local function formatting(name)
  local path = copy(name, work .. '/nvim-' .. name)
  local written = copy(name, work .. '/nvim-written-' .. name)
  shell(cli .. ' --write --quiet ' .. written)
  edit(path)
  vim.lsp.buf.formatting_sync(nil, 5000)
  vim.cmd('write')
  expect_same('formatting ' .. name, read(path), read(written))
end

local function range_formatting(name, first, last)
  local path = copy(name, work .. '/nvim-range-' .. name)
  local expected = work .. '/nvim-range-expected-' .. name
  shell(string.format('%s --lines %d:%d < %s > %s', cli, first, last, path, expected))
  local buffer, client = edit(path)
  local params = vim.lsp.util.make_given_range_params({ first, 0 }, { last, 0 }, buffer, 'utf-16')
  params.options = { tabSize = 2, insertSpaces = true }
  local reply = client.request_sync('textDocument/rangeFormatting', params, 5000, buffer)
  vim.lsp.util.apply_text_edits(reply.result, buffer, 'utf-16')
  vim.cmd('write')
  expect_same('range formatting ' .. name, read(path), read(expected))
end

local function diagnostics(name)
  local path = copy(name, work .. '/nvim-' .. name)
  local listed = work .. '/nvim-lint-' .. name
  shell(string.format('cd %s && %s --lint nvim-%s > %s', work, cli, name, listed))
  local buffer = edit(path)
  assert(vim.wait(5000, function() return #vim.diagnostic.get(buffer) > 0 end), 'no diagnostics')
  local lines = {}
  for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
    table.insert(lines, string.format('nvim-%s:%d:%d: %s\n', name, diagnostic.lnum + 1,
                                      diagnostic.col + 1, diagnostic.message))
  end
  expect_same('diagnostics ' .. name, table.concat(lines), read(listed))
end

local ok, failure = pcall(function()
  formatting('page.asp')
  formatting('no_final_newline.asp')
  formatting('script.vbs')
  range_formatting('page.asp', 6, 9)
  diagnostics('broken.asp')
end)
if not ok then
  io.stderr:write(tostring(failure) .. '\n')
  vim.cmd('cquit 1')
end
print('neovim: formatting, range formatting and diagnostics as the command line gives them')
vim.cmd('qall!')
