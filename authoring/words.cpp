/*
 * Answers questions about single words and short phrases from the phrase bank's tables, and falls
 * back on spelling rules for nouns whose plural the bank does not list. The pronoun, adjective and
 * be-form lookups compare a case-folded copy and return a pointer into the constant tables, null
 * when nothing matches. The yes-or-no tests build on these lookups, up to isName, which depends on
 * what the bank does not hold. Nothing is kept between calls.
 */
#include "authoring/words.h"

namespace drill::authoring {

using namespace bank;

namespace {

char lowerChar(char c)
{
    // Only ASCII letters change; other bytes, such as those of a UTF-8 character, pass through
    // whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isVowel(char c)
{
    return std::string_view("aeiou").find(lowerChar(c)) != std::string_view::npos;
}

std::string pluralByRule(const std::string& word)
{
    // The letter before the y decides: "baby" becomes "babies", while "boy" falls through to
    // "boys".
    if (word.ends_with("y") && word.size() > 1 && !isVowel(word[word.size() - 2]))
        return word.substr(0, word.size() - 1) + "ies";
    if (word.ends_with("s") || word.ends_with("x") || word.ends_with("ch") || word.ends_with("sh"))
        return word + "es";
    return word + "s";
}

std::string singularByRule(const std::string& word)
{
    if (word.ends_with("ies"))
        return word.substr(0, word.size() - 3) + "y";
    // These endings lose both letters: "boxes" gives "box" and "classes" gives "class". "houses"
    // matches none of them and loses just its s, giving "house".
    if (word.ends_with("ches") || word.ends_with("shes") || word.ends_with("xes") || word.ends_with("sses"))
        return word.substr(0, word.size() - 2);
    return word.substr(0, word.size() - 1);
}

} // namespace

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerChar);
    return out;
}

std::string capitalised(std::string_view text)
{
    std::string out(text);
    // A quotation mark or an apostrophe first: the letter after it is the one a sentence opens with.
    const std::size_t first = out.find_first_not_of("\"'");
    if (first != std::string::npos)
        out[first] = upperChar(out[first]);
    return out;
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string is valid but its content is unspecified, so it must be cleared
            // before the next word is collected.
            word.clear();
        } else
            word += c;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::string joined(std::span<const std::string> words, std::string_view between)
{
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty())
            out += between;
        out += word;
    }
    return out;
}

bool isMark(std::string_view phrase)
{
    return contains(kPunctuation, phrase) || isQuote(phrase);
}

bool isQuote(std::string_view phrase)
{
    return phrase == kQuote;
}

const BeForm* beFormOf(std::string_view phrase)
{
    const std::string key = lower(joined(wordsOf(phrase)));
    for (const BeForm& form : kBeForms)
        if (form.form == key)
            return &form;
    return nullptr;
}

const Pronoun* subjectPronoun(std::string_view word)
{
    // The bank writes this pronoun as "I", so lower-casing it would miss its row. A lower-case "i"
    // matches nothing.
    const std::string key = word == "I" ? std::string("I") : lower(word);
    for (const Pronoun& pronoun : kPronouns)
        if (pronoun.subject == key)
            return &pronoun;
    return nullptr;
}

const Pronoun* objectPronoun(std::string_view word)
{
    const std::string key = lower(word);
    // For "you" and "it" the subject and object are the same word; they are left out here and
    // found by subjectPronoun instead.
    for (const Pronoun& pronoun : kPronouns)
        if (pronoun.object == key && pronoun.object != pronoun.subject)
            return &pronoun;
    return nullptr;
}

const Pronoun* possessivePronoun(std::string_view word)
{
    const std::string key = lower(word);
    for (const Pronoun& pronoun : kPronouns)
        if (pronoun.possessive == key)
            return &pronoun;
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

bool isDemonstrative(std::string_view word)
{
    return contains(kDemonstratives, lower(word));
}

bool isDeterminer(std::string_view word)
{
    return isArticle(word) || isDemonstrative(word) || possessivePronoun(word);
}

bool isPreposition(std::string_view word)
{
    const std::string key = lower(word);
    // Neither table contains the other: "from" is only in the second, "under" only in the first.
    return contains(kPlacePrepositions, key) || contains(kPrepositions, key);
}

bool isIntensifier(std::string_view word)
{
    return contains(kIntensifiers, lower(word));
}

bool isBankWord(std::string_view word)
{
    const std::string key = lower(word);
    return key != "i"
        && (isDeterminer(key) || isPreposition(key) || subjectPronoun(key) || objectPronoun(key) || beFormOf(key)
            || entryOf(kPlaceWords, key) || entryOf(kTimeWords, key) || entryOf(kReplies, key) || entryOf(kAlso, key)
            || entryOf(kConjunctions, key) || adjectiveOf(key) || isIntensifier(key) || key == "not" || key == "do"
            || key == "does");
}

bool isName(std::string_view word)
{
    // A capital alone is not enough: the bank check ignores case, so "The" opening a sentence is
    // no name, while "Tom" is one.
    return !word.empty() && isUpper(word[0]) && word != "I" && !isBankWord(word);
}

std::string_view indefiniteFor(std::string_view word)
{
    return !word.empty() && isVowel(word[0]) ? "an" : "a";
}

bool looksPlural(std::string_view word)
{
    const std::string key = lower(word);
    for (const Plural& plural : kIrregularPlurals)
        if (key == plural.many || key == plural.one)
            return key == plural.many && plural.many != plural.one;
    // The excluded endings keep singulars such as "class", "virus" and "basis" from passing as
    // plurals, and the length test does the same for "as".
    return key.size() > 2 && key.back() == 's' && !key.ends_with("ss") && !key.ends_with("us") && !key.ends_with("is");
}

std::string otherNumberOf(std::string_view noun)
{
    if (noun.empty() || isName(noun) || isDemonstrative(noun) || subjectPronoun(noun) || objectPronoun(noun))
        return {};
    const std::string key(noun);
    for (const Plural& plural : kIrregularPlurals) {
        // This test has to come before the two below, or "fish" would be returned as its own other
        // number. An empty result means there is none to offer.
        if (plural.one == plural.many && key == plural.one)
            return {};
        if (key == plural.one)
            return std::string(plural.many);
        if (key == plural.many)
            return std::string(plural.one);
    }
    return looksPlural(key) ? singularByRule(key) : pluralByRule(key);
}

} // namespace drill::authoring
