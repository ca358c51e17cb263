/*
 * Turns one line of English into proposed drill boxes, each with a role where one can be told, the
 * answer mixed among wrong choices, and a hint. The line is first made ASCII in its marks, then
 * cut into phrases with row numbers, and each phrase is classed by kind against the phrase bank.
 * Sentence by sentence the clauses then settle the roles that depend on place. Choices and hints
 * are built last, from the finished readings, so the roles the caller chose have to be filled in
 * before them. The helpers keep no state between calls, and the same line with the same chosen
 * roles gives the same boxes in the same order.
 */
#include "authoring/sentence_line.h"

#include "authoring/phrase_bank.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace drill {

namespace {

using namespace bank;

// ---- Words

constexpr std::size_t kMostChoices = 12;

// Plain ASCII arithmetic, free of the locale: the bytes of a multi-byte character fall outside A
// to Z and pass through unchanged.
char lowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The bank is written in lower case, so the lookups below pass their key through here first. The
// one bank word this would spoil is "I", which subjectPronoun treats apart.
std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerChar);
    return out;
}

// Changes the first byte alone. A phrase that starts with an apostrophe, such as "'s", comes back
// as it was, and so does an empty one.
std::string capitalised(std::string_view text)
{
    std::string out(text);
    if (!out.empty())
        out[0] = upperChar(out[0]);
    return out;
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Splits at spaces and tabs. Runs of them, and those at either end, give no empty words, so
// callers may read the first letter of any word they get.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            // The word may just have been moved from, which leaves its content unspecified;
            // clearing makes it a known empty string again.
            word.clear();
        } else
            word += c;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::string joined(std::span<const std::string> words, std::string_view between = " ")
{
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty())
            out += between;
        out += word;
    }
    return out;
}

// Compares exactly, case included, so a caller with text from the line lowers it first. It serves
// the bank's arrays and vectors of strings alike.
template <typename List>
bool contains(const List& list, std::string_view word)
{
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool isMark(std::string_view phrase)
{
    return contains(kPunctuation, phrase);
}

// Matches the whole phrase, not its first word: "is not" is found and "is happy" is not. Rejoining
// the words first lets "is   not" match too. The pointer leads into a constant table and stays
// valid for the whole run; null means no form of be.
const BeForm* beFormOf(std::string_view phrase)
{
    const std::string key = lower(joined(wordsOf(phrase)));
    for (const BeForm& form : kBeForms)
        if (form.form == key)
            return &form;
    return nullptr;
}

// The bank holds "I" as a capital, the one subject not in lower case, so it is looked up as it
// stands. "He" is lowered and found; a small "i" finds nothing.
const Pronoun* subjectPronoun(std::string_view word)
{
    const std::string key = word == "I" ? std::string("I") : lower(word);
    for (const Pronoun& pronoun : kPronouns)
        if (pronoun.subject == key)
            return &pronoun;
    return nullptr;
}

// "you" and "it" look the same as subject and object. They are passed over here and so count as
// subject pronouns, which keeps the two lookups from both claiming a word.
const Pronoun* objectPronoun(std::string_view word)
{
    const std::string key = lower(word);
    for (const Pronoun& pronoun : kPronouns)
        if (pronoun.object == key && pronoun.object != pronoun.subject)
            return &pronoun;
    return nullptr;
}

// An empty word gives null, since no possessive in the table is empty. Callers rely on this when
// they pass the determiner of a phrase that has none.
const Pronoun* possessivePronoun(std::string_view word)
{
    const std::string key = lower(word);
    for (const Pronoun& pronoun : kPronouns)
        if (pronoun.possessive == key)
            return &pronoun;
    return nullptr;
}

// Finds the entry for a whole phrase in any of the bank's entry tables, whatever its length. "So"
// is found among the conjunctions, while "so young" is not.
template <std::size_t N>
const Entry* entryOf(const Entry (&table)[N], std::string_view phrase)
{
    const std::string key = lower(phrase);
    for (const Entry& entry : table)
        if (entry.phrase == key)
            return &entry;
    return nullptr;
}

const Adjective* adjectiveOf(std::string_view word)
{
    const std::string key = lower(word);
    for (const Adjective& adjective : kAdjectives)
        if (adjective.word == key)
            return &adjective;
    return nullptr;
}

bool isArticle(std::string_view word)
{
    return contains(kArticles, lower(word));
}

bool isDeterminer(std::string_view word)
{
    const std::string key = lower(word);
    return contains(kArticles, key) || contains(kDemonstratives, key) || possessivePronoun(key);
}

// Joins two lists that overlap but differ: "from" is in the second alone, "under" in the first
// alone. That is why "from Japan" is a phrase with a preposition and yet not a place phrase in
// kindOf.
bool isPreposition(std::string_view word)
{
    const std::string key = lower(word);
    return contains(kPlacePrepositions, key) || contains(kPrepositions, key);
}

// A word of the bank, written capitalised only because it opens a sentence; a word the bank does
// not know ("Beth", "Japan") keeps its capital.
bool isBankWord(std::string_view word)
{
    const std::string key = lower(word);
    // "I" is refused before any lookup, so bankForm never lowers it. A small "i" would no longer
    // be found by subjectPronoun, and variantsOf dereferences that result.
    return key != "i"
        && (isDeterminer(key) || isPreposition(key) || subjectPronoun(key) || objectPronoun(key) || beFormOf(key)
            || entryOf(kPlaceWords, key) || entryOf(kTimeWords, key) || entryOf(kReplies, key) || entryOf(kAlso, key)
            || entryOf(kConjunctions, key) || adjectiveOf(key) || contains(kIntensifiers, key) || key == "not"
            || key == "do" || key == "does");
}

// "an" before a vowel's letter, "a" before any other.
std::string_view indefiniteFor(std::string_view word)
{
    // An empty word is read as if it began with a consonant, which gives "a" and avoids reading a
    // letter that is not there.
    const char first = word.empty() ? 'x' : lowerChar(word[0]);
    return std::string_view("aeiou").find(first) != std::string_view::npos ? "an" : "a";
}

// Judges by spelling alone. "students" passes; "class", "bus" and "this" are kept out by their
// endings, and words of one or two letters by their length.
bool looksPlural(std::string_view word)
{
    const std::string key = lower(word);
    return key.size() > 2 && key.back() == 's' && !key.ends_with("ss") && !key.ends_with("us") && !key.ends_with("is");
}

// "city" becomes "cities" but "boy" becomes "boys", as the letter before the y decides; "watch"
// becomes "watches". The third person of a verb is spelled by the same rule, so
// generalVerbVariants uses this as well.
std::string pluralOf(std::string_view word)
{
    const std::string key(word);
    const auto vowel = [](char c) { return std::string_view("aeiou").find(lowerChar(c)) != std::string_view::npos; };
    if (key.ends_with("y") && key.size() > 1 && !vowel(key[key.size() - 2]))
        return key.substr(0, key.size() - 1) + "ies";
    if (key.ends_with("s") || key.ends_with("x") || key.ends_with("ch") || key.ends_with("sh"))
        return key + "es";
    return key + "s";
}

// Expects a word that passed looksPlural, so there is a final s to take off. The longer endings
// are tested first: "cities" gives "city" and "boxes" gives "box", where the last line would leave
// "citie" and "boxe".
std::string singularOf(std::string_view word)
{
    const std::string key(word);
    if (key.ends_with("ies"))
        return key.substr(0, key.size() - 3) + "y";
    if (key.ends_with("ches") || key.ends_with("shes") || key.ends_with("xes") || key.ends_with("sses"))
        return key.substr(0, key.size() - 2);
    return key.substr(0, key.size() - 1);
}

// ---- Reading the line into phrases

struct Phrase {
    std::string text;
    int row = 1;
};

// The words of a segment, each punctuation mark split off as a phrase of its own, wherever it
// stands ("Yes,I am." is Yes / , / I am / .).
std::vector<std::vector<std::string>> piecesOf(std::string_view segment)
{
    std::string spaced;
    for (const char c : segment) {
        // Spaces put around each mark let wordsOf do the splitting, even where the writer left
        // none.
        if (isMark(std::string_view(&c, 1)))
            spaced += std::string(" ") + c + " ";
        else
            spaced += c;
    }
    // Starting with one empty piece means back() is valid from the first word on.
    std::vector<std::vector<std::string>> pieces(1);
    for (std::string& word : wordsOf(spaced)) {
        const bool mark = isMark(word);
        // A mark closes the piece before it, and the second test below opens a fresh one after it,
        // so a mark shares its piece with nothing.
        if (mark && !pieces.back().empty())
            pieces.emplace_back();
        pieces.back().push_back(std::move(word));
        if (mark)
            pieces.emplace_back();
    }
    // A mark at the end or a blank segment leaves an empty piece behind. With these gone,
    // phrasesOf may look at the front of each piece without a check.
    std::erase_if(pieces, [](const auto& piece) { return piece.empty(); });
    return pieces;
}

// The short forms 'm, 's and 're are refused, so chunksOf does not cut around them as it does
// around "is" or "isn't".
bool isBeWord(std::string_view word)
{
    const BeForm* form = beFormOf(word);
    return form && !form->form.starts_with("'");
}

// Words that make a box of their own in a row without slashes. "so" is not among them, although
// the bank lists it as a conjunction, and this keeps "so young" in one box. The pronoun lookup
// gets the word as written because "I" needs its capital.
bool standsAlone(std::string_view word)
{
    const std::string key = lower(word);
    return key == "and" || key == "but" || key == "or" || key == "because" || key == "too" || key == "yes" || key == "no"
        || subjectPronoun(word);
}

// A row written without slashes, cut into boxes where the course's sentences have their joints.
std::vector<std::string> chunksOf(const std::vector<std::string>& words)
{
    std::vector<std::string> boxes;
    std::vector<std::string> box;
    // Closes the open box, if there is one. With nothing open it does nothing, so the code below
    // may cut before and after a word without making empty boxes.
    const auto cut = [&] {
        if (!box.empty())
            boxes.push_back(joined(box));
        box.clear();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The word just before this one in the same box, or empty right after a cut. The tests
        // below thus never look back across a joint.
        const std::string previous = box.empty() ? std::string() : lower(box.back());
        if (isBeWord(word)) {
            cut();
            box.push_back(word);
            // Takes "not" into the box of its verb and steps over it, so "He is not a student"
            // becomes He / is not / a student. Left to itself, "not" would open the next box.
            if (i + 1 < words.size() && lower(words[i + 1]) == "not")
                box.push_back(words[++i]);
            cut();
            continue;
        }
        if (standsAlone(word)) {
            cut();
            box.push_back(word);
            cut();
            continue;
        }
        // A preposition, a place or time word, or a determiner starts a new box. A determiner does
        // so unless it follows another determiner, a preposition or a word of degree, which keeps
        // "at the school" whole. "He is a student at the school" becomes He / is / a student / at
        // the school.
        const bool opensPhrase = isPreposition(word) || entryOf(kPlaceWords, word) || entryOf(kTimeWords, word)
            || (isDeterminer(word) && !isDeterminer(previous) && !isPreposition(previous)
                && !contains(kIntensifiers, previous));
        // What follows a preposition stays with it. In "from there" the second word is a place
        // word and would open a box, but the "from" before it holds the two together.
        if (opensPhrase && !isPreposition(previous))
            cut();
        box.push_back(word);
    }
    cut();
    return boxes;
}

std::vector<Phrase> phrasesOf(std::string_view line)
{
    std::vector<Phrase> phrases;
    int row = 0;
    std::size_t start = 0;
    // The test is "not past the end", so a line without "//" still gets its one pass. The last row
    // sets start to two beyond the end, which stops the loop.
    while (start <= line.size()) {
        std::size_t end = line.find("//", start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view rowText = line.substr(start, end - start);
        ++row;
        // One slash anywhere in the row means its writer has chosen the boxes: the segments are
        // then split at punctuation marks and nowhere else. A row without any goes through
        // chunksOf.
        const bool slashed = rowText.find('/') != std::string_view::npos;
        std::size_t from = 0;
        while (from <= rowText.size()) {
            std::size_t to = rowText.find('/', from);
            if (to == std::string_view::npos)
                to = rowText.size();
            for (const auto& piece : piecesOf(rowText.substr(from, to - from))) {
                // A piece that starts with a mark holds nothing but that mark, so it becomes a box
                // as it is, slashes or not.
                if (slashed || isMark(piece.front()))
                    phrases.push_back({joined(piece), row});
                else
                    for (std::string& chunk : chunksOf(piece))
                        phrases.push_back({std::move(chunk), row});
            }
            from = to + 1;
        }
        start = end + 2;
    }
    // A row of nothing ("I / am // ") is no row: the rows are numbered as they hold boxes.
    int seen = 0;
    // Row numbers begin at 1, so 0 differs from the first phrase's row and makes that the first
    // row seen. "I / am // // happy" has phrases on rows 1 and 3, which become 1 and 2.
    int last = 0;
    for (Phrase& phrase : phrases) {
        if (phrase.row != last) {
            last = phrase.row;
            ++seen;
        }
        phrase.row = seen;
    }
    return phrases;
}

// ---- Roles

enum class Kind { Mark, Be, Conjunction, Reply, Also, PlaceWord, TimeWord, PlacePhrase, SubjectPronoun, ObjectPronoun, Other };

// Sorts a phrase by looking it up whole in the bank; one that matches nothing is Other, which
// covers noun phrases, names, adjectives and general verbs alike. "from Japan" is Other as well,
// since "from" is no place preposition. variantsOf depends on these same lookups succeeding again
// for the kind given here.
Kind kindOf(std::string_view phrase)
{
    const std::vector<std::string> words = wordsOf(phrase);
    if (isMark(phrase))
        return Kind::Mark;
    if (beFormOf(phrase))
        return Kind::Be;
    if (entryOf(kConjunctions, phrase))
        return Kind::Conjunction;
    if (entryOf(kReplies, phrase))
        return Kind::Reply;
    if (entryOf(kAlso, phrase))
        return Kind::Also;
    if (entryOf(kPlaceWords, phrase))
        return Kind::PlaceWord;
    if (entryOf(kTimeWords, phrase))
        return Kind::TimeWord;
    if (words.size() > 1 && contains(kPlacePrepositions, lower(words.front())))
        return Kind::PlacePhrase;
    if (words.size() == 1 && subjectPronoun(words.front()))
        return Kind::SubjectPronoun;
    if (words.size() == 1 && objectPronoun(words.front()))
        return Kind::ObjectPronoun;
    return Kind::Other;
}

// A phrase with all that is learned about it, filled in by steps: text, row and kind first, then
// the roles that follow from the kind, then the sentence's flags, and last what readClause finds.
// A role still empty at the end means that none could be told.
struct Reading {
    std::string text;
    int row = 1;
    Kind kind = Kind::Other;
    std::optional<BoxRole> role;
    bool opensSentence = false;
    bool question = false; // its sentence ends with "?"
    bool negative = false; // its clause's verb has "not"
    bool afterQuestion = false; // its sentence answers the one before
    bool verbless = false; // its sentence has no verb at all ("No.")
    bool generalVerb = false; // a V that is not be
    // Left at Mark when nothing but punctuation follows the verb, which is how hintKindOf knows a
    // short answer such as "Yes, he is."
    Kind nextKind = Kind::Mark; // for a V: the kind of what follows it in its clause
};

// A comma is a mark too, but the sentence goes on after it.
bool endsSentence(const Reading& reading)
{
    return reading.text == "." || reading.text == "?" || reading.text == "!";
}

// The kinds whose role depends on where they stand. The others have their role from readingsOf
// already, and readClause leaves those alone.
bool isContent(Kind kind)
{
    return kind == Kind::SubjectPronoun || kind == Kind::ObjectPronoun || kind == Kind::Other;
}

// One clause: the phrases between conjunctions and sentence ends. Be decides the roles by place:
// the subject before it (after it in a question that it opens), the complement after it.
void readClause(std::span<Reading> clause)
{
    // The first be of the clause decides; the span refers to the caller's readings, so the roles
    // set here are written straight into them.
    const auto be = std::find_if(clause.begin(), clause.end(), [](const Reading& r) { return r.kind == Kind::Be; });
    bool subject = false;
    bool complement = false;
    if (be != clause.end()) {
        // Replies, adverbs and marks before the verb do not count: in "Yes, is he old?" be still
        // opens the clause.
        const bool opens = std::none_of(clause.begin(), be, [](const Reading& r) { return isContent(r.kind); });
        // The lookup cannot fail, as the kind Be was given by the same lookup on the same text.
        const bool negative = beFormOf(be->text)->negative;
        for (auto it = clause.begin(); it != clause.end(); ++it) {
            // Set on everything in the clause, the closing mark included, which lets the hint for
            // a full stop tell a negative sentence from an affirmative one.
            it->negative = negative;
            if (!isContent(it->kind))
                continue;
            // Before be the first content phrase is the subject; further ones there are left
            // without a role.
            if (it < be) {
                if (!subject)
                    it->role = BoxRole::S;
                subject = true;
            } else if (opens && be->question && !subject && it->kind != Kind::ObjectPronoun) {
                // The subject of a question stands behind its verb. "Is he a student?" gives S to
                // "he" and then C to "a student"; an object pronoun in that place is not taken for
                // a subject.
                it->role = BoxRole::S;
                subject = true;
            } else if (!complement) {
                // One complement for each clause. A second content phrase after be keeps an empty
                // role, which the caller may fill.
                it->role = BoxRole::C;
                complement = true;
            }
        }
        // Finds what the verb leads to, stepping over marks and a question's subject. In "Is he at
        // school?" this is the place phrase, not "he".
        for (auto it = be + 1; it != clause.end(); ++it)
            if (it->kind != Kind::Mark && !(opens && it->role == BoxRole::S)) {
                be->nextKind = it->kind;
                break;
            }
        return;
    }
    // No be: a sentence of the general verbs. The subject first, the verb after it, what follows
    // the verb its object.
    bool verb = false;
    bool object = false;
    for (Reading& reading : clause) {
        if (!isContent(reading.kind))
            continue;
        if (!subject && reading.kind != Kind::ObjectPronoun) {
            reading.role = BoxRole::S;
            subject = true;
        } else if (subject && !verb && reading.kind == Kind::Other && wordsOf(reading.text).size() == 1) {
            // The verb has to be a single word. In the boxes Tom / likes / the cat, "likes"
            // becomes V and "the cat" O; a phrase of several words right after the subject is
            // passed over.
            reading.role = BoxRole::V;
            reading.generalVerb = true;
            verb = true;
        } else if (verb && !object) {
            reading.role = BoxRole::O;
            object = true;
        }
    }
    // A lone phrase with no verb ("Tom.") is not known to be a subject.
    if (!verb)
        for (Reading& reading : clause)
            if (reading.role == BoxRole::S)
                reading.role.reset();
}

std::vector<Reading> readingsOf(const std::vector<Phrase>& phrases)
{
    std::vector<Reading> readings;
    for (const Phrase& phrase : phrases)
        {
        Reading reading;
        reading.text = phrase.text;
        reading.row = phrase.row;
        reading.kind = kindOf(phrase.text);
        readings.push_back(std::move(reading));
    }
    // Roles that follow from the kind alone. The content kinds fall to the default and wait for
    // readClause.
    for (Reading& reading : readings) {
        switch (reading.kind) {
        case Kind::Mark: reading.role = BoxRole::P; break;
        case Kind::Be: reading.role = BoxRole::V; break;
        case Kind::Conjunction: reading.role = BoxRole::CJ; break;
        case Kind::Reply:
        case Kind::Also:
        case Kind::PlaceWord:
        case Kind::TimeWord:
        case Kind::PlacePhrase: reading.role = BoxRole::M; break;
        default: break;
        }
    }
    // Sentence by sentence, each cut into clauses at its conjunctions.
    bool previousQuestion = false;
    for (std::size_t start = 0; start < readings.size();) {
        std::size_t end = start;
        while (end < readings.size() && !endsSentence(readings[end]))
            ++end;
        // Takes the closing mark into the sentence. A line that stops without one has end at the
        // size already, and the limit keeps last from going beyond it. It is at least one past
        // start, so the outer loop moves on.
        const std::size_t last = std::min(end + 1, readings.size());
        const bool question = end < readings.size() && readings[end].text == "?";
        // A lone "No." or "Yes." has neither be nor content and counts as verbless. "Tom." does
        // not, since a name is content.
        const bool verbless = std::none_of(readings.begin() + static_cast<std::ptrdiff_t>(start),
            readings.begin() + static_cast<std::ptrdiff_t>(last),
            [](const Reading& r) { return r.kind == Kind::Be || isContent(r.kind); });
        readings[start].opensSentence = true;
        for (std::size_t i = start; i < last; ++i) {
            readings[i].question = question;
            readings[i].afterQuestion = previousQuestion;
            readings[i].verbless = verbless;
        }
        std::size_t clause = start;
        // Runs one step past the sentence so that its final clause is closed too; testing i ==
        // last first keeps that step from reading beyond the vector. A conjunction belongs to
        // neither neighbour, and one that opens the sentence just leaves an empty clause before
        // it.
        for (std::size_t i = start; i <= last; ++i) {
            if (i == last || readings[i].kind == Kind::Conjunction) {
                readClause(std::span(readings).subspan(clause, i - clause));
                clause = i + 1;
            }
        }
        // "No." is not the answer to the question: the sentence after it is, as in "No. He is at school."
        if (!verbless || question)
            previousQuestion = question;
        start = last;
    }
    return readings;
}

// ---- Choices

// A phrase as the bank writes it: lower-case, but for "I" and the names and places it does not know.
std::string bankForm(const Reading& reading)
{
    std::vector<std::string> words = wordsOf(reading.text);
    // "The cat" at the start of a sentence becomes "the cat", while "Beth" stays as it is. The
    // variants are built from this form, and choicesOf gives them their capital back.
    if (reading.opensSentence && !words.empty() && isBankWord(words.front()))
        words.front() = lower(words.front());
    return joined(words);
}

// The head is the last word, and what stands between it and the determiner counts as modifiers:
// "her old cat" is her + old + cat.
struct NounPhrase {
    std::string determiner; // lower-case, or empty
    std::vector<std::string> modifiers;
    std::string head;
};

NounPhrase nounPhraseOf(const std::vector<std::string>& words)
{
    NounPhrase phrase;
    std::size_t first = 0;
    // A determiner needs a word after it. A lone "this" or "his" becomes the head instead, so the
    // head is not empty as long as there are words.
    if (words.size() > 1 && isDeterminer(words.front())) {
        phrase.determiner = lower(words.front());
        first = 1;
    }
    if (first < words.size()) {
        phrase.head = words.back();
        phrase.modifiers.assign(words.begin() + static_cast<std::ptrdiff_t>(first), words.end() - 1);
    }
    return phrase;
}

// An empty determiner is skipped rather than joined, so the phrase does not begin with a space.
std::string written(std::string_view determiner, const std::vector<std::string>& modifiers, std::string_view head)
{
    std::vector<std::string> words;
    if (!determiner.empty())
        words.emplace_back(determiner);
    words.insert(words.end(), modifiers.begin(), modifiers.end());
    words.emplace_back(head);
    return joined(words);
}

// The wrong forms of a noun phrase, one change before two: its determiner swapped or dropped, its
// adjectives dropped, its number changed, its words in the wrong order.
std::vector<std::string> nounPhraseVariants(const NounPhrase& phrase)
{
    // The order of the list matters: choicesOf takes from the front until the box is full, so
    // later forms may never be shown. The answer itself and repeats may turn up in it, as
    // choicesOf drops them.
    std::vector<std::string> out;
    const std::string& det = phrase.determiner;
    const std::vector<std::string>& mods = phrase.modifiers;
    const bool plural = looksPlural(phrase.head);
    const std::string otherNumber = plural ? singularOf(phrase.head) : pluralOf(phrase.head);
    // The word that comes right after the article, and so the one that decides between "a" and
    // "an": "an old cat", but "a cat".
    const std::string firstWord = mods.empty() ? phrase.head : mods.front();

    // Word order, which the chapter drills with every phrase of more than one word.
    if (!det.empty() && !mods.empty()) {
        std::vector<std::string> rest(mods.begin() + 1, mods.end());
        out.push_back(mods.front() + " " + written(det, rest, phrase.head));
        out.push_back(phrase.head + " " + det + " " + joined(mods));
        // With two adjectives there are two more orders: "a big old cat" also gives "a old big
        // cat" and "old a big cat".
        if (mods.size() > 1) {
            std::vector<std::string> swapped = mods;
            std::swap(swapped[0], swapped[1]);
            out.push_back(written(det, swapped, phrase.head));
            std::vector<std::string> others(mods.begin(), mods.end() - 1);
            out.push_back(mods.back() + " " + written(det, others, phrase.head));
        }
    } else if (possessivePronoun(det)) {
        out.push_back(phrase.head + " " + det);
    }

    if (const Pronoun* owner = possessivePronoun(det)) {
        // "she brother", "she's brother", "a her brother", "the brother", "my the cat"
        out.push_back(written(owner->subject, mods, phrase.head));
        if (owner->subject == "he" || owner->subject == "she")
            out.push_back(written(std::string(owner->subject) + "'s", mods, phrase.head));
        out.push_back(written(std::string(indefiniteFor(det)) + " " + det, mods, phrase.head));
        out.push_back(written("the " + det, mods, phrase.head));
        out.push_back(written(det + " the", mods, phrase.head));
        out.push_back(written("the", mods, phrase.head));
        out.push_back(written(indefiniteFor(firstWord), mods, phrase.head));
        for (const Pronoun& other : kPronouns)
            if (other.possessive != det && other.possessive != "its" && other.possessive != "their")
                out.push_back(written(other.possessive, mods, phrase.head));
    } else if (contains(kDemonstratives, det)) {
        // Offers the other demonstratives that agree with the noun in number, so "this cat" is set
        // against "that cat" and not against "these cat".
        for (std::string_view other : kDemonstratives)
            if (other != det && looksPlural(phrase.head) == (other == "these" || other == "those"))
                out.push_back(written(other, mods, phrase.head));
        out.push_back(written(indefiniteFor(firstWord), mods, phrase.head));
        out.push_back(written("the", mods, phrase.head));
        out.push_back(written("", mods, phrase.head));
        if (!mods.empty()) {
            out.push_back(written(det, {}, phrase.head));
            out.push_back(written(indefiniteFor(phrase.head), {}, phrase.head));
        }
    } else {
        // An article or none: the other articles, with and without the adjectives, in both numbers.
        struct Form {
            // One candidate phrase. The changes count how far it is from the answer: one each for
            // another determiner, dropped adjectives and the other number.
            std::string determiner;
            bool modifiers;
            bool plural;
            int changes;
        };
        std::vector<Form> forms;
        for (const std::string_view candidate : {std::string_view(), std::string_view("a"), std::string_view("the")})
            for (const bool withModifiers : {true, false})
                for (const bool asPlural : {plural, !plural}) {
                    // Without adjectives, the forms with and without them would be the same phrase
                    // twice.
                    if (!withModifiers && mods.empty())
                        continue;
                    const std::string word = asPlural == plural ? phrase.head : otherNumber;
                    const std::string article = candidate == "a" ? std::string(indefiniteFor(withModifiers && !mods.empty() ? mods.front() : word)) : std::string(candidate);
                    // "a" goes with the singular alone, so "a students" is not made here.
                    if (candidate == "a" && asPlural)
                        continue;
                    const bool sameDeterminer = (det.empty() && candidate.empty()) || (isArticle(det) && (det == article));
                    forms.push_back({article, withModifiers, asPlural,
                        int(!sameDeterminer) + int(!withModifiers) + int(asPlural != plural)});
                }
        // "an student", "a apple": the indefinite article a learner picks by the letter, not the sound.
        if (isArticle(det) && det != "the")
            forms.push_back({det == "a" ? "an" : "a", true, plural, 2});
        // The sort has to be stable: forms with equal counts keep the order in which they were
        // made, on every platform. For "a student" the result is "student", "the student",
        // "students", "the students", "an student"; the answer itself has no changes and is
        // skipped.
        std::stable_sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) { return a.changes < b.changes; });
        for (const Form& form : forms)
            if (form.changes > 0)
                out.push_back(written(form.determiner, form.modifiers ? mods : std::vector<std::string>{},
                    form.plural == plural ? phrase.head : otherNumber));
    }
    return out;
}

// A bare adjective: its opposite, its other forms, and other adjectives of the bank.
std::vector<std::string> adjectiveVariants(std::string_view word, std::uint32_t seed)
{
    // Opposite and word forms come first, since they are the nearest confusions; the bank's
    // adjectives then fill the list up to eight.
    std::vector<std::string> out;
    const std::string key(word);
    if (const Adjective* known = adjectiveOf(key); known && !known->opposite.empty())
        out.emplace_back(known->opposite);
    // "interesting" gives "interested" and "interest"; "tired" gives "tiring".
    if (key.ends_with("ing")) {
        out.push_back(key.substr(0, key.size() - 3) + "ed");
        out.push_back(key.substr(0, key.size() - 3));
    } else if (key.ends_with("ed")) {
        out.push_back(key.substr(0, key.size() - 2) + "ing");
    }
    out.push_back(std::string(indefiniteFor(key)) + " " + key);
    constexpr std::size_t count = std::size(kAdjectives);
    // The seed picks the starting place and a step of 7 spreads the picks over the table. The
    // table has 33 words, and as 7 and 33 share no factor, each would be met once before any
    // repeats. A table whose size is a multiple of 7 would reach just a part of itself.
    for (std::size_t i = 0, at = seed % count; i < count && out.size() < 8; ++i, at = (at + 7) % count)
        out.emplace_back(kAdjectives[at].word);
    return out;
}

// "so young": the other words of degree, and the opposite.
std::vector<std::string> degreeVariants(std::string_view degree, std::string_view adjective)
{
    // "so young" gives "so old", "very young", "such young", "too young", "young", "very old" and
    // "old". An adjective without a known opposite loses the three forms made from it.
    std::vector<std::string> out;
    const Adjective* known = adjectiveOf(adjective);
    const std::string opposite = known && !known->opposite.empty() ? std::string(known->opposite) : std::string();
    if (!opposite.empty())
        out.push_back(std::string(degree) + " " + opposite);
    for (std::string_view other : kIntensifiers)
        if (other != degree)
            out.push_back(std::string(other) + " " + std::string(adjective));
    out.emplace_back(adjective);
    if (!opposite.empty()) {
        out.push_back("very " + opposite);
        out.push_back(opposite);
    }
    return out;
}

// "from Japan", "in Japan", "at school": without the preposition, with an article, with another
// preposition.
std::vector<std::string> prepositionalVariants(const std::vector<std::string>& words)
{
    // Needs at least two words, which both callers check, because the word after the preposition
    // is read without a test. "from Japan" gives "Japan", "from the Japan", "from a Japan", "the
    // Japan", "a Japan", and then Japan with in, at, on and to.
    std::vector<std::string> out;
    const std::string preposition = lower(words.front());
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    const NounPhrase object = nounPhraseOf(rest);
    const std::string restText = joined(rest);
    out.push_back(restText);
    if (object.determiner.empty()) {
        out.push_back(preposition + " the " + restText);
        out.push_back(preposition + " " + std::string(indefiniteFor(rest.front())) + " " + restText);
        out.push_back("the " + restText);
        out.push_back(std::string(indefiniteFor(rest.front())) + " " + restText);
    } else {
        // With a determiner, as in "at my school", the wrong noun phrases are reused, each behind
        // the right preposition.
        for (const std::string& variant : nounPhraseVariants(object))
            out.push_back(preposition + " " + variant);
    }
    for (std::string_view other : kPrepositions)
        if (other != preposition)
            out.push_back(std::string(other) + " " + restText);
    return out;
}

std::vector<std::string> pronounVariants(const Pronoun& own, bool subject)
{
    std::vector<std::string> out;
    // The pronoun's own other cases lead, being the confusion the box is about. The flag then
    // decides whether the other persons come first as subjects or as objects.
    for (std::string_view form : {own.subject, own.possessive, own.object, own.own})
        out.emplace_back(form);
    // The likeliest mix-up of person goes before the rest. Pronouns without such a partner get an
    // empty string, which equals no subject, so the loop below adds nothing for them.
    const std::string_view pair = own.subject == "he" ? "she" : own.subject == "she" ? "he" : own.subject == "I" ? "you" : "";
    for (const Pronoun& other : kPronouns)
        if (other.subject == pair) {
            out.emplace_back(subject ? other.subject : other.object);
            out.emplace_back(other.possessive);
            out.emplace_back(subject ? other.object : other.subject);
        }
    for (const Pronoun& other : kPronouns)
        if (other.subject != own.subject)
            out.emplace_back(subject ? other.subject : other.object);
    // These fill what room is left. For "he" the steps above give ten choices with the answer, so
    // "my" and "me" from here complete the twelve.
    for (const Pronoun& other : kPronouns)
        if (other.subject != own.subject) {
            out.emplace_back(other.possessive);
            out.emplace_back(subject ? other.object : other.subject);
        }
    return out;
}

std::vector<std::string> beVariants(const BeForm& form)
{
    std::vector<std::string> out;
    // Has to be tested before the contracted forms: 'm, 's and 're are marked contracted too and
    // would otherwise be given the list of "isn't".
    if (form.form.starts_with("'")) {
        for (std::string_view other : kBeShort)
            out.emplace_back(other);
        out.emplace_back(form.base);
        return out;
    }
    if (form.contracted) {
        for (std::string_view other : kBeContracted)
            out.emplace_back(other);
        out.push_back(std::string(form.base) + " not");
        out.emplace_back(form.base);
        return out;
    }
    // The answer's own polarity first, then the other: "is not" offers "not is" and "is".
    const std::span<const std::string_view> same = form.negative ? std::span(kBeNegative) : std::span(kBeAffirmative);
    const std::span<const std::string_view> other = form.negative ? std::span(kBeAffirmative) : std::span(kBeNegative);
    for (std::string_view verb : same)
        out.emplace_back(verb);
    // For an affirmative answer this line and the next make the same phrase, and choicesOf keeps
    // it once. For "is", the seven affirmative verbs and "is not" leave four places, taken by "am
    // not", "are not", "do not" and "does not".
    out.push_back(form.negative ? "not " + std::string(form.base) : std::string(form.base) + " not");
    out.push_back(form.negative ? std::string(form.base) : std::string(form.base) + " not");
    for (std::string_view verb : other)
        out.emplace_back(verb);
    return out;
}

std::vector<std::string> entryVariants(const Entry& entry)
{
    std::vector<std::string> out;
    // Unused places of the fixed array are empty strings and must not become choices.
    for (std::string_view wrong : entry.wrong)
        if (!wrong.empty())
            out.emplace_back(wrong);
    return out;
}

// A verb other than be: its other persons and forms, and be in its place.
std::vector<std::string> generalVerbVariants(std::string_view verb)
{
    // Works back to the plain form first: "studies" to "study", "watches" to "watch", "likes" to
    // "like".
    const std::string key = lower(verb);
    const std::string base = key.ends_with("ies") ? key.substr(0, key.size() - 3) + "y"
        : key.ends_with("es") && (key.ends_with("ches") || key.ends_with("shes") || key.ends_with("sses")) ? key.substr(0, key.size() - 2)
        : key.ends_with("s") && !key.ends_with("ss")                    ? key.substr(0, key.size() - 1)
                                                                        : key;
    // A final e goes before -ing and -ed, so "like" gives "liking" and "liked"; a double e stays,
    // as in "seeing".
    const std::string stem = base.ends_with("e") && !base.ends_with("ee") ? base.substr(0, base.size() - 1) : base;
    return {base, pluralOf(base), stem + "ing", stem + "ed", "am", "is", "are", "do", "does"};
}

// Gives the raw list, most useful first, for choicesOf to filter. The lookups are dereferenced
// without a test: kindOf set the kind by the same lookup, which ignores case, and bankForm changes
// nothing but the case of the first word. A new kind added to kindOf needs its case here.
std::vector<std::string> variantsOf(const Reading& reading, std::uint32_t seed)
{
    const std::string form = bankForm(reading);
    const std::vector<std::string> words = wordsOf(form);
    switch (reading.kind) {
    case Kind::Mark: return std::vector<std::string>(std::begin(kPunctuation), std::end(kPunctuation));
    case Kind::Be: return beVariants(*beFormOf(form));
    case Kind::Conjunction: return entryVariants(*entryOf(kConjunctions, form));
    case Kind::Reply: return entryVariants(*entryOf(kReplies, form));
    case Kind::Also: return entryVariants(*entryOf(kAlso, form));
    case Kind::PlaceWord: return entryVariants(*entryOf(kPlaceWords, form));
    case Kind::TimeWord: return entryVariants(*entryOf(kTimeWords, form));
    case Kind::PlacePhrase: return prepositionalVariants(words);
    case Kind::SubjectPronoun: return pronounVariants(*subjectPronoun(form), true);
    // In an O box the object forms of the other persons lead; in any other role the subject forms
    // do.
    case Kind::ObjectPronoun: return pronounVariants(*objectPronoun(form), reading.role != BoxRole::O);
    case Kind::Other: break;
    }
    // Has to come before the tests on single words, or a verb like "likes" would be handled as a
    // noun phrase.
    if (reading.generalVerb)
        return generalVerbVariants(form);
    // Catches "from Japan", which is not of the place phrase kind.
    if (words.size() > 1 && contains(kPrepositions, lower(words.front())))
        return prepositionalVariants(words);
    if (words.size() == 2 && contains(kIntensifiers, lower(words.front())))
        return degreeVariants(lower(words.front()), words.back());
    if (words.size() == 1) {
        // A name as subject: the pronouns it could be confused with.
        if (reading.role == BoxRole::S && isUpper(form[0]))
            return {"she", "he", "her", "his", "him", "it", "they"};
        // A complement of one word without an article is an adjective ("student" would need one).
        if (!looksPlural(form) && reading.role == BoxRole::C)
            return adjectiveVariants(form, seed);
    }
    return nounPhraseVariants(nounPhraseOf(words));
}

// FNV-1a, written out so that every compiler gives the same order.
std::uint32_t hashOf(std::string_view text, std::uint32_t salt)
{
    std::uint32_t hash = 2166136261u ^ salt;
    for (const char c : text) {
        // The cast matters: char is signed on some platforms, and a byte above 127 would there be
        // widened to a different number and change the order of the choices.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// A fixed shuffle of the choices, its seed the sentence and the box's place, with the answer
// never first.
void arrange(std::vector<std::string>& choices, const std::string& answer, std::uint32_t seed)
{
    // The steps below turn a zero state into zero for ever, so the lowest bit is set to rule that
    // out.
    std::uint32_t state = seed | 1u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // Goes from the back, swapping each place with one at or before it; next() % i stays within 0
    // to i - 1.
    for (std::size_t i = choices.size(); i > 1; --i)
        std::swap(choices[i - 1], choices[next() % i]);
    // The second swap draws from places 1 to size - 1, so the answer does leave the front. With
    // two choices it can only go to the back.
    if (choices.size() > 1 && choices.front() == answer)
        std::swap(choices.front(), choices[1 + next() % (choices.size() - 1)]);
}

std::vector<std::string> choicesOf(const Reading& reading, std::uint32_t seed)
{
    // The answer goes in first, so the test for repeats below also keeps a variant equal to it
    // from appearing twice. It is shown as the line has it.
    std::vector<std::string> choices{reading.text};
    // A mark box is full with the bank's four marks; any other stops at twelve, counting the
    // answer.
    const std::size_t most = reading.kind == Kind::Mark ? std::size(kPunctuation) : kMostChoices;
    for (const std::string& variant : variantsOf(reading, seed)) {
        if (choices.size() == most)
            break;
        // The capital is put on before the test for repeats, so that variants are compared in the
        // form the learner sees.
        const std::string shown = reading.opensSentence ? capitalised(variant) : variant;
        if (!shown.empty() && !contains(choices, shown))
            choices.push_back(shown);
    }
    arrange(choices, reading.text, seed);
    return choices;
}

// ---- Hints

HintKind hintKindOf(const Reading& reading)
{
    const std::vector<std::string> words = wordsOf(bankForm(reading));
    const NounPhrase phrase = nounPhraseOf(words);
    switch (reading.role.value_or(BoxRole::O)) {
    case BoxRole::P:
        if (reading.text == "?")
            return HintKind::Question;
        if (reading.text == ",")
            return HintKind::MidSentence;
        if (reading.text == "!")
            return HintKind::Exclamation;
        // Of the four marks just the full stop gets this far. After a lone "No." there is no
        // clause to call affirmative or negative.
        if (reading.verbless)
            return HintKind::SentenceEnd;
        return reading.negative ? HintKind::Negative : HintKind::Affirmative;
    case BoxRole::V:
        // The second test covers a V that the caller chose for a phrase that is no form of be. It
        // also lets the test for the past below use the lookup without checking for null.
        if (reading.generalVerb || !beFormOf(reading.text))
            return HintKind::VerbGeneral;
        // The order of these tests ranks the hints: a negative question that opens with its verb
        // gets the question hint, and "was not" gets the negative hint rather than the one for the
        // past.
        if (reading.question && reading.opensSentence)
            return HintKind::VerbInQuestion;
        if (reading.negative)
            return HintKind::VerbNegative;
        // After "Is he a student?", the verb of "Yes, he is." has nothing but the full stop behind
        // it, so it repeats the question's verb.
        if (reading.afterQuestion && reading.nextKind == Kind::Mark)
            return HintKind::VerbInReply;
        // Among the five bases "was" and "were" are the ones that begin with w.
        if (beFormOf(reading.text)->base.starts_with("w"))
            return HintKind::VerbPast;
        if (reading.nextKind == Kind::PlaceWord || reading.nextKind == Kind::PlacePhrase)
            return HintKind::VerbBeforePlace;
        return HintKind::Verb;
    case BoxRole::S:
        if (reading.kind == Kind::SubjectPronoun)
            return reading.question ? HintKind::SubjectPronounInQuestion : HintKind::SubjectPronoun;
        if (possessivePronoun(phrase.determiner))
            return HintKind::SubjectPossessive;
        if (contains(kDemonstratives, phrase.determiner))
            return HintKind::SubjectDemonstrative;
        if (words.size() == 1 && isUpper(words.front()[0]))
            return reading.question ? HintKind::SubjectPronounInQuestion : HintKind::SubjectName;
        return HintKind::SubjectNoun;
    case BoxRole::C:
        if (contains(kPrepositions, lower(words.front())))
            return HintKind::ComplementOrigin;
        // "so" in a negative clause, as in "He is not so young.", has a meaning of its own and a
        // hint to match; "very young" gets the general one.
        if (words.size() == 2 && contains(kIntensifiers, lower(words.front())))
            return reading.negative && lower(words.front()) == "so" ? HintKind::ComplementNotSo : HintKind::ComplementDegree;
        if (phrase.determiner == "a" || phrase.determiner == "an")
            return HintKind::ComplementCountable;
        if (phrase.determiner == "the")
            return HintKind::ComplementDefinite;
        if (possessivePronoun(phrase.determiner))
            return HintKind::ComplementPossessive;
        // Stands before the test for a single word, so a bare "students" is a plural noun and
        // "young" goes on to be an adjective.
        if (phrase.determiner.empty() && looksPlural(words.back()))
            return HintKind::ComplementPlural;
        if (words.size() == 1)
            return HintKind::ComplementAdjective;
        return HintKind::ComplementNoun;
    case BoxRole::M:
        if (reading.kind == Kind::Reply)
            return HintKind::Reply;
        if (reading.kind == Kind::Also)
            return HintKind::Also;
        if (reading.kind == Kind::PlaceWord)
            return HintKind::PlaceWord;
        if (reading.kind == Kind::TimeWord)
            return HintKind::TimeWord;
        // Two words with a capital on the second, as in "in Japan", are read as a country; "at
        // school" and "in my room" are not.
        if (reading.kind == Kind::PlacePhrase)
            return words.size() == 2 && isUpper(words.back()[0]) ? HintKind::PlaceCountry : HintKind::PlacePhrase;
        // Reached when the caller chose M for a phrase that none of the kinds above covers.
        return HintKind::Modifier;
    case BoxRole::CJ: {
        const std::string key = lower(reading.text);
        return key == "but" ? HintKind::ConjunctionBut
            : key == "and"  ? HintKind::ConjunctionAnd
            : key == "or"   ? HintKind::ConjunctionOr
            : key == "so"   ? HintKind::ConjunctionSo
                            : HintKind::ConjunctionBecause;
    }
    case BoxRole::O: return HintKind::Object;
    }
    return HintKind::Object;
}

std::string hintOf(const Reading& reading)
{
    // Without a role there is nothing to explain, so the hint stays empty.
    if (!reading.role)
        return {};
    const HintKind kind = hintKindOf(reading);
    // This text begins with a space because the noun goes in front of it: for "a student" the hint
    // starts with "student".
    if (kind == HintKind::ComplementCountable)
        return wordsOf(reading.text).back() + std::string(hintText(kind));
    return std::string(hintText(kind));
}

// The line with the marks and spaces an input method left full-width made ASCII.
std::string narrowed(std::string_view line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        // Looks for a wide character at each byte. One that matches is skipped by its whole
        // length, as it takes several bytes; anything else is copied byte by byte, so other text
        // comes through intact.
        const auto wide = std::find_if(std::begin(kFullWidth), std::end(kFullWidth),
            [&](const Widening& w) { return line.substr(i).starts_with(w.wide); });
        if (wide != std::end(kFullWidth)) {
            out += wide->ascii;
            i += wide->wide.size();
        } else
            out += line[i++];
    }
    return out;
}

} // namespace

// Chosen roles are matched to boxes by position, marks counted as boxes. The list may be shorter
// or longer than the boxes; what does not pair up is ignored.
std::vector<ProposedBox> proposeBoxes(std::string_view line, const std::vector<std::optional<BoxRole>>& chosen)
{
    // The narrowing has to come first, or a full-width slash or full stop would not be seen as a
    // joint. Its result is a temporary, which is fine because each phrase keeps its own copy of
    // the text.
    const std::vector<Phrase> phrases = phrasesOf(narrowed(line));
    std::vector<Reading> readings = readingsOf(phrases);
    // A chosen role fills a gap and never replaces one that was read from the line. It has to be
    // in place before the loop below, since choices and hints both depend on it.
    for (std::size_t i = 0; i < readings.size() && i < chosen.size(); ++i)
        if (chosen[i] && !readings[i].role)
            readings[i].role = chosen[i];
    // The seed is the line as its boxes read, so spacing does not change the order.
    std::string written;
    // "I/am" and "I / am" both come out as "I/am/" and so share their seed.
    for (const Phrase& phrase : phrases)
        written += phrase.text + (phrase.row == 1 ? "/" : "//");
    std::vector<ProposedBox> boxes;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const Reading& reading = readings[i];
        // The box's place is mixed in so that two boxes with the same phrase in one line are still
        // shuffled apart. The product may pass 32 bits; being unsigned, it wraps in the same way
        // everywhere.
        const std::uint32_t seed = hashOf(written, static_cast<std::uint32_t>(i) * 0x9E3779B9u);
        boxes.push_back({reading.role, reading.text, choicesOf(reading, seed), hintOf(reading), reading.row});
    }
    return boxes;
}

} // namespace drill
