// SPDX-License-Identifier: MIT
'use strict';

const { BOOKS, BIBLE_NAME } = require('./books');
const { reference } = require('./source');

const TEXT_CHARACTERS = /^[A-Za-z !'(),\-.:;?]+$/;
const MIN_TEXT = 11;
const MAX_TEXT = 506;

// Everything the program and its tests take for granted about the text. Throws on the first
// departure, so a broken text is never written.
function validateBible(books) {
    const fail = (why) => {
        throw new Error(`validation: ${why}`);
    };
    if (!TEXT_CHARACTERS.test(BIBLE_NAME)) fail('bible name');
    if (books.length !== BOOKS.length) fail(`${books.length} books`);
    let chapters = 0;
    let verses = 0;
    let shortest = null;
    let longest = null;
    books.forEach((book, b) => {
        if (book.name !== BOOKS[b].name) fail(`book ${b + 1} is ${book.name}, not ${BOOKS[b].name}`);
        if (book.chapters.length !== BOOKS[b].chapters) fail(`${book.name} has ${book.chapters.length} chapters`);
        book.chapters.forEach((chapter, c) => {
            ++chapters;
            if (chapter.number !== c + 1) fail(`${book.name} chapter ${chapter.number} at position ${c}`);
            if (chapter.verses.length === 0) fail(`${book.name} ${chapter.number} has no verses`);
            let depth = 0;
            chapter.verses.forEach((verse, v) => {
                ++verses;
                const where = reference(book, chapter, verse);
                if (verse.number !== v + 1) fail(`${where} at position ${v}`);
                const text = verse.text;
                if (!TEXT_CHARACTERS.test(text)) fail(`${where} has characters outside the set: ${text}`);
                if (text !== text.trim() || text.includes('  ')) fail(`${where} has stray blanks`);
                if (text.length < MIN_TEXT || text.length > MAX_TEXT) fail(`${where} has ${text.length} characters`);
                for (const c of text) {
                    depth += c === '(' ? 1 : c === ')' ? -1 : 0;
                    if (depth < 0) fail(`${where} closes a parenthesis that is not open`);
                }
                if (!shortest || text.length < shortest.length) shortest = { where, length: text.length };
                if (!longest || text.length > longest.length) longest = { where, length: text.length };
            });
            if (depth !== 0) fail(`${book.name} ${chapter.number} leaves a parenthesis open`);
        });
    });
    if (chapters !== 1189) fail(`${chapters} chapters`);
    if (verses !== 31102) fail(`${verses} verses`);
    if (shortest.where !== 'John 11:35' || shortest.length !== MIN_TEXT) fail(`shortest is ${shortest.where}`);
    if (longest.where !== 'Esther 8:9' || longest.length !== MAX_TEXT) fail(`longest is ${longest.where}`);
    const psalms = books.find((book) => book.name === 'Psalm');
    if (psalms.chapters[118].verses.length !== 176) fail('Psalm 119 does not have 176 verses');
    if (psalms.chapters[116].verses.length !== 2) fail('Psalm 117 does not have 2 verses');
    return { books: books.length, chapters, verses, shortest, longest };
}

module.exports = { validateBible };
