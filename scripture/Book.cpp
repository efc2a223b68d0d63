// SPDX-License-Identifier: MIT
#include "scripture/Book.h"

#include <utility>

// A named book that starts without chapters; ScriptureBuilder appends them.
Book::Book(QString name, QObject *parent)
    : QObject(parent)
    , name(std::move(name))
{}

Book::~Book() = default;
