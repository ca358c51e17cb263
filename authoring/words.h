#pragma once

// What the proposal rule knows of a word or phrase: its case, its words, and what the phrase bank
// says it is (a form of be, a pronoun, a determiner, a place word…), with the forms made from it
// (plurals, the article before it). Shared by the parts of the rule, not by its callers.

#include "authoring/phrase_bank.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drill::authoring {

std::string lower(std::string_view text);
std::string capitalised(std::string_view text);
bool isUpper(char c);
std::vector<std::string> wordsOf(std::string_view text);
std::string joined(std::span<const std::string> words, std::string_view between = " ");

template <typename List>
bool contains(const List& list, std::string_view word)
{
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// A punctuation mark of a sentence's end or middle, or the quotation mark: each a box of its own.
bool isMark(std::string_view phrase);
bool isQuote(std::string_view phrase);

const bank::BeForm* beFormOf(std::string_view phrase);
const bank::Pronoun* subjectPronoun(std::string_view word);
const bank::Pronoun* objectPronoun(std::string_view word);
const bank::Pronoun* possessivePronoun(std::string_view word);
const bank::Adjective* adjectiveOf(std::string_view word);

template <std::size_t N>
const bank::Entry* entryOf(const bank::Entry (&table)[N], std::string_view phrase)
{
    const std::string key = lower(phrase);
    for (const bank::Entry& entry : table)
        if (entry.phrase == key)
            return &entry;
    return nullptr;
}

bool isArticle(std::string_view word);
bool isDemonstrative(std::string_view word);
bool isDeterminer(std::string_view word);
bool isPreposition(std::string_view word);
bool isIntensifier(std::string_view word);

// A word of the bank, written capitalised only because it opens a sentence; a word the bank does
// not know ("Beth", "Japan") keeps its capital.
bool isBankWord(std::string_view word);
// A capitalised word the bank does not know: a name of a person or a place, which has no plural
// and takes no article.
bool isName(std::string_view word);

// "an" before a vowel's letter, "a" before any other.
std::string_view indefiniteFor(std::string_view word);

bool looksPlural(std::string_view word);
// The other number of a noun, or empty where it has none to offer (a name, "this", "fish").
std::string otherNumberOf(std::string_view noun);

} // namespace drill::authoring
