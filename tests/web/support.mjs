// Shared helpers of the client script tests: the library loaded as plain script with every feature on, and the
// table of display-format cases that the server's tests read too.
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceRoot = path.resolve(here, '..', '..');
export const libraryFolder = path.join(sourceRoot, 'src', 'engine', 'resources', 'template');

// A fresh global scope holding every script of the client library, as a page with every feature would.
export function loadLibrary(globals = {}) {
  const context = vm.createContext({ console, ...globals });
  for (const file of fs.readdirSync(libraryFolder).filter((f) => f.endsWith('.js')).sort()) {
    vm.runInContext(fs.readFileSync(path.join(libraryFolder, file), 'utf8'), context, { filename: file });
  }
  return context;
}

export function evaluate(context, source) {
  return vm.runInContext(source, context);
}

// The cases of client_format_cases.tsv: { kind, format, value, text }.
export function formatCases() {
  const lines = fs.readFileSync(path.join(here, 'client_format_cases.tsv'), 'utf8').split('\n');
  return lines
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [kind, format, value, text = ''] = line.split('\t');
      return { kind, format, value, text };
    });
}

// The library as a page gets it when only the conditions in `on` are answered true: block and inline
// conditionals of the other conditions are left out, as the template expander leaves them out.
export function loadLibraryWith(on, globals = {}) {
  const keeps = (name) => (name.startsWith('NOT') ? !on.includes(name.substring(3)) : on.includes(name));
  const context = vm.createContext({ console, ...globals });
  for (const file of fs.readdirSync(libraryFolder).filter((f) => f.endsWith('.js')).sort()) {
    const kept = [];
    const open = [];
    for (const line of fs.readFileSync(path.join(libraryFolder, file), 'utf8').split('\n')) {
      const block = /^\s*\/\/#ifdef\s+(\w+)/.exec(line);
      if (block) { open.push(keeps(block[1])); continue; }
      if (/^\s*\/\/#endif/.test(line)) { open.pop(); continue; }
      if (open.every(Boolean)) kept.push(line.replace(/\/\*#if (\w+)\*\/([\s\S]*?)\/\*#eif\*\//g, (m, name, text) => (keeps(name) ? text : '')));
    }
    vm.runInContext(kept.join('\n'), context, { filename: file });
  }
  return context;
}
