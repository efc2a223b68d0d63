// SPDX-License-Identifier: MIT
'use strict';

const { BOOKS } = require('./books');

// Turns the package's flat verse array and its "BBCCCVVV" index into books of chapters of
// verses, in reading order, with the raw texts. Numbers stay integers here.
function assembleSource(verseTexts, verseIndex) {
    const keys = Object.keys(verseIndex).sort();
    const used = new Set();
    const books = BOOKS.map((book) => ({ name: book.name, chapters: [] }));
    for (const key of keys) {
        const match = /^(\d{2})(\d{3})(\d{3})$/.exec(key);
        if (!match) throw new Error(`verse index: malformed key ${key}`);
        const [bookNo, chapterNo, verseNo] = match.slice(1).map(Number);
        const book = books[bookNo - 1];
        if (!book) throw new Error(`verse index: unknown book in ${key}`);
        const at = verseIndex[key];
        if (!Number.isInteger(at) || at < 0 || at >= verseTexts.length || used.has(at)) {
            throw new Error(`verse index: ${key} points at ${at}`);
        }
        used.add(at);
        let chapter = book.chapters[book.chapters.length - 1];
        if (!chapter || chapter.number !== chapterNo) {
            chapter = { number: chapterNo, verses: [] };
            book.chapters.push(chapter);
        }
        const text = verseTexts[at];
        if (typeof text !== 'string') throw new Error(`verse ${key} is not a string`);
        chapter.verses.push({ number: verseNo, text });
    }
    if (used.size !== verseTexts.length) {
        throw new Error(`verse index covers ${used.size} of ${verseTexts.length} verses`);
    }
    return books;
}

function reference(book, chapter, verse) {
    return `${book.name} ${chapter.number}:${verse.number}`;
}

module.exports = { assembleSource, reference };
