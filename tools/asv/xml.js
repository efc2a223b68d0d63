// SPDX-License-Identifier: MIT
'use strict';

const { BIBLE_NAME } = require('./books');

// The document's one lexical form: one tag per line, four blanks per level, LF after every
// line. Values are never escaped, so anything that would need escaping is refused.
function attribute(name, value) {
    const text = String(value);
    if (/["&<>\r\n\t]/.test(text)) throw new Error(`value needs escaping: ${text}`);
    return `${name}="${text}"`;
}

function toXml(books) {
    const lines = ['<?xml version="1.0"?>', `<BIBLE ${attribute('NAME', BIBLE_NAME)}>`];
    for (const book of books) {
        lines.push(`    <BOOK ${attribute('NAME', book.name)}>`);
        for (const chapter of book.chapters) {
            lines.push(`        <CHAPTER ${attribute('NUMBER', chapter.number)}>`);
            for (const verse of chapter.verses) {
                lines.push(`            <VERSE ${attribute('NUMBER', verse.number)} ${attribute('TEXT', verse.text)}/>`);
            }
            lines.push('        </CHAPTER>');
        }
        lines.push('    </BOOK>');
    }
    lines.push('</BIBLE>');
    return lines.join('\n') + '\n';
}

module.exports = { toXml };
