#include "authoring/roles.h"

#include "authoring/words.h"

#include <span>

namespace drill::authoring {

using namespace bank;

Kind kindOf(std::string_view phrase)
{
    const std::vector<std::string> words = wordsOf(phrase);
    if (isQuote(phrase))
        return Kind::Quote;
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

namespace {

bool endsSentence(const Reading& reading)
{
    return reading.text == "." || reading.text == "?" || reading.text == "!";
}

bool isContent(Kind kind)
{
    return kind == Kind::SubjectPronoun || kind == Kind::ObjectPronoun || kind == Kind::Other;
}

bool isPunctuation(Kind kind)
{
    return kind == Kind::Mark || kind == Kind::Quote;
}

// One clause: the phrases between conjunctions and sentence ends. Be decides the roles by place:
// the subject before it (after it in a question that it opens), the complement after it.
void readClause(std::span<Reading> clause)
{
    const auto be = std::find_if(clause.begin(), clause.end(), [](const Reading& r) { return r.kind == Kind::Be; });
    bool subject = false;
    bool complement = false;
    if (be != clause.end()) {
        const bool opens = std::none_of(clause.begin(), be, [](const Reading& r) { return isContent(r.kind); });
        const bool negative = beFormOf(be->text)->negative;
        for (auto it = clause.begin(); it != clause.end(); ++it) {
            it->negative = negative;
            if (!isContent(it->kind))
                continue;
            if (it < be) {
                if (!subject)
                    it->role = BoxRole::S;
                subject = true;
            } else if (opens && be->question && !subject && it->kind != Kind::ObjectPronoun) {
                it->role = BoxRole::S;
                subject = true;
            } else if (!complement) {
                it->role = BoxRole::C;
                complement = true;
            }
        }
        for (auto it = be + 1; it != clause.end(); ++it)
            if (!isPunctuation(it->kind) && !(opens && it->role == BoxRole::S)) {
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

std::optional<BoxRole> roleOfKind(Kind kind)
{
    switch (kind) {
    case Kind::Mark:
    case Kind::Quote: return BoxRole::P;
    case Kind::Be: return BoxRole::V;
    case Kind::Conjunction: return BoxRole::CJ;
    case Kind::Reply:
    case Kind::Also:
    case Kind::PlaceWord:
    case Kind::TimeWord:
    case Kind::PlacePhrase: return BoxRole::M;
    default: return std::nullopt;
    }
}

} // namespace

std::vector<Reading> readingsOf(const std::vector<Phrase>& phrases)
{
    std::vector<Reading> readings;
    for (const Phrase& phrase : phrases) {
        Reading reading;
        reading.text = phrase.text;
        reading.row = phrase.row;
        reading.kind = kindOf(phrase.text);
        reading.role = roleOfKind(reading.kind);
        readings.push_back(std::move(reading));
    }
    // Sentence by sentence, each cut into clauses at its conjunctions. A quotation mark that
    // closes (the second of a pair) belongs to the sentence before it: “Are you a student?” “Yes.”
    bool previousQuestion = false;
    std::size_t quotes = 0;
    const auto closesQuote = [&](std::size_t i) { return readings[i].kind == Kind::Quote && quotes % 2 == 1; };
    for (std::size_t start = 0; start < readings.size();) {
        std::size_t end = start;
        for (; end < readings.size() && !endsSentence(readings[end]); ++end)
            quotes += readings[end].kind == Kind::Quote;
        bool question = end < readings.size() && readings[end].text == "?";
        std::size_t last = std::min(end + 1, readings.size());
        for (; last < readings.size() && closesQuote(last); ++last)
            ++quotes;
        const auto from = readings.begin() + static_cast<std::ptrdiff_t>(start);
        const auto to = readings.begin() + static_cast<std::ptrdiff_t>(last);
        const bool verbless = std::none_of(from, to, [](const Reading& r) { return r.kind == Kind::Be || isContent(r.kind); });
        const auto opening = std::find_if(from, to, [](const Reading& r) { return r.kind != Kind::Quote; });
        (opening != to ? *opening : *from).opensSentence = true;
        for (auto it = from; it != to; ++it) {
            it->question = question;
            it->afterQuestion = previousQuestion;
            it->verbless = verbless;
        }
        std::size_t clause = start;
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

} // namespace drill::authoring
