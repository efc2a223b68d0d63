// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class Book;
class QObject;

// Empty when the object tree matches the lists exactly: each book a child of `owner`, each
// chapter of its book, each verse of its chapter, and no other object below `owner`.
// Otherwise a description of the first mismatch.
QString treeMismatch(const QObject *owner, const QList<Book *> &books);
