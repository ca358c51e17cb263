/*
 * Picks the one hint shown for a box from its role and its words. The entry point gives a box
 * without a role no hint; otherwise it has the reading classified into a hint kind and looks up
 * the text of that kind. Classifying switches on the role and then runs ordered tests in which the
 * first match wins, so moving a test changes which hint a box gets. It keeps no state.
 */
#include "authoring/hints.h"

#include "authoring/choices.h"
#include "authoring/words.h"

namespace drill::authoring {

using namespace bank;

namespace {

bool isNounPhrase(const std::vector<std::string>& words)
{
    // The size test keeps a lone "this" from counting as the determiner of a noun, and also guards
    // front() when there are no words.
    return words.size() > 1 && isDeterminer(words.front());
}

} // namespace

HintKind hintKindOf(const Reading& reading)
{
    const std::vector<std::string> words = wordsOf(bankForm(reading));
    const std::string determiner = isNounPhrase(words) ? lower(words.front()) : std::string();
    switch (reading.role.value_or(BoxRole::O)) {
    case BoxRole::P:
        if (reading.kind == Kind::Quote)
            return HintKind::Quote;
        if (reading.text == "?")
            return HintKind::Question;
        if (reading.text == ",")
            return HintKind::MidSentence;
        if (reading.text == "!")
            return HintKind::Exclamation;
        // Tested before the polarity, so a mark with no verb to affirm or negate gets the neutral
        // hint.
        if (reading.verbless)
            return HintKind::SentenceEnd;
        return reading.negative ? HintKind::Negative : HintKind::Affirmative;
    case BoxRole::V:
        // Must stay first: past this return beFormOf(reading.text) is not null, which the
        // dereference further down relies on.
        if (reading.generalVerb || !beFormOf(reading.text))
            return HintKind::VerbGeneral;
        if (reading.question && reading.opensSentence)
            return HintKind::VerbInQuestion;
        if (reading.negative)
            return HintKind::VerbNegative;
        if (reading.afterQuestion && reading.nextKind == Kind::Mark)
            return HintKind::VerbInReply;
        // Reached only when the reading is not negative, so a negative past form gets the negative
        // hint instead.
        if (beFormOf(reading.text)->base.starts_with("w"))
            return HintKind::VerbPast;
        if (reading.nextKind == Kind::PlaceWord || reading.nextKind == Kind::PlacePhrase)
            return HintKind::VerbBeforePlace;
        return HintKind::Verb;
    case BoxRole::S:
        if (reading.kind == Kind::SubjectPronoun)
            return reading.question ? HintKind::SubjectPronounInQuestion : HintKind::SubjectPronoun;
        if (possessivePronoun(determiner))
            return HintKind::SubjectPossessive;
        if (isDemonstrative(determiner))
            return HintKind::SubjectDemonstrative;
        if (words.size() == 1 && isDemonstrative(words.front()))
            return HintKind::SubjectThis;
        // bankForm has already lowered an opening word the bank knows, so a capital left here
        // marks a name, not the start of the sentence.
        if (words.size() == 1 && isUpper(words.front()[0]))
            return reading.question ? HintKind::SubjectPronounInQuestion : HintKind::SubjectName;
        return HintKind::SubjectNoun;
    case BoxRole::C:
        // Needs at least one word, as front() is unguarded here.
        if (contains(kPrepositions, lower(words.front())))
            return HintKind::ComplementOrigin;
        if (words.size() == 2 && isIntensifier(words.front()))
            return reading.negative && lower(words.front()) == "so" ? HintKind::ComplementNotSo : HintKind::ComplementDegree;
        if (determiner == "a" || determiner == "an")
            return HintKind::ComplementCountable;
        if (determiner == "the")
            return HintKind::ComplementDefinite;
        if (possessivePronoun(determiner))
            return HintKind::ComplementPossessive;
        // "students" and "good students" both stop here, before the one-word tests for a name or
        // an adjective.
        if (determiner.empty() && looksPlural(words.back()))
            return HintKind::ComplementPlural;
        if (words.size() == 1 && isName(words.front()))
            return HintKind::ComplementName;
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
        // "in Japan" is a country; "at school" and "in the park" are plain place phrases.
        if (reading.kind == Kind::PlacePhrase)
            return words.size() == 2 && isUpper(words.back()[0]) ? HintKind::PlaceCountry : HintKind::PlacePhrase;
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
    // Without this return the classifier would treat a missing role as an object.
    if (!reading.role)
        return {};
    const HintKind kind = hintKindOf(reading);
    // "a good student" gives "student" followed directly by the hint text, with no space added.
    if (kind == HintKind::ComplementCountable)
        return wordsOf(reading.text).back() + std::string(hintText(kind));
    return std::string(hintText(kind));
}

} // namespace drill::authoring
