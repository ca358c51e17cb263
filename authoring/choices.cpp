#include "authoring/choices.h"

#include "authoring/words.h"

namespace drill::authoring {

using namespace bank;

namespace {

constexpr std::size_t kMostChoices = 12;

struct NounPhrase {
    std::string determiner; // lower-case, or empty
    std::vector<std::string> modifiers;
    std::string head;
};

NounPhrase nounPhraseOf(const std::vector<std::string>& words)
{
    NounPhrase phrase;
    std::size_t first = 0;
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
// adjectives dropped, its number changed, its words in the wrong order. A name and "this" have no
// other number.
std::vector<std::string> nounPhraseVariants(const NounPhrase& phrase)
{
    std::vector<std::string> out;
    const std::string& det = phrase.determiner;
    const std::vector<std::string>& mods = phrase.modifiers;
    const bool plural = looksPlural(phrase.head);
    const std::string otherNumber = otherNumberOf(phrase.head);
    const std::string firstWord = mods.empty() ? phrase.head : mods.front();

    // Word order, which the chapter drills with every phrase of more than one word.
    if (!det.empty() && !mods.empty()) {
        std::vector<std::string> rest(mods.begin() + 1, mods.end());
        out.push_back(mods.front() + " " + written(det, rest, phrase.head));
        out.push_back(phrase.head + " " + det + " " + joined(mods));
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
        // "she brother", "she's brother", "a her brother", "the brother", "my the cat", "my book"
        out.push_back(written(owner->subject, mods, phrase.head));
        if (owner->subject == "he" || owner->subject == "she")
            out.push_back(written(std::string(owner->subject) + "'s", mods, phrase.head));
        out.push_back(written(std::string(indefiniteFor(det)) + " " + det, mods, phrase.head));
        if (!otherNumber.empty())
            out.push_back(written(det, mods, otherNumber));
        out.push_back(written("the " + det, mods, phrase.head));
        out.push_back(written(det + " the", mods, phrase.head));
        out.push_back(written("the", mods, phrase.head));
        if (!plural)
            out.push_back(written(indefiniteFor(firstWord), mods, phrase.head));
        for (const Pronoun& other : kPronouns)
            if (other.possessive != det && other.possessive != "its" && other.possessive != "their")
                out.push_back(written(other.possessive, mods, phrase.head));
    } else if (isDemonstrative(det)) {
        // "this books", "these book": the number of the word and of the noun not agreeing.
        for (std::string_view other : kDemonstratives)
            if (other != det)
                out.push_back(written(other, mods, phrase.head));
        if (!otherNumber.empty())
            out.push_back(written(det, mods, otherNumber));
        if (!plural)
            out.push_back(written(indefiniteFor(firstWord), mods, phrase.head));
        out.push_back(written("the", mods, phrase.head));
        out.push_back(written("", mods, phrase.head));
        if (!mods.empty())
            out.push_back(written(det, {}, phrase.head));
    } else {
        // An article or none: the other articles, with and without the adjectives, in both numbers.
        struct Form {
            std::string determiner;
            bool modifiers;
            bool plural;
            int changes;
        };
        std::vector<Form> forms;
        for (const std::string_view candidate : {std::string_view(), std::string_view("a"), std::string_view("the")})
            for (const bool withModifiers : {true, false})
                for (const bool asPlural : {plural, !plural}) {
                    if ((!withModifiers && mods.empty()) || (asPlural != plural && otherNumber.empty()))
                        continue;
                    const std::string word = asPlural == plural ? phrase.head : otherNumber;
                    const std::string article = candidate == "a" ? std::string(indefiniteFor(withModifiers && !mods.empty() ? mods.front() : word)) : std::string(candidate);
                    if (candidate == "a" && asPlural)
                        continue;
                    const bool sameDeterminer = (det.empty() && candidate.empty()) || (isArticle(det) && (det == article));
                    forms.push_back({article, withModifiers, asPlural,
                        int(!sameDeterminer) + int(!withModifiers) + int(asPlural != plural)});
                }
        // "an student", "a apple": the indefinite article a learner picks by the letter, not the sound.
        if (isArticle(det) && det != "the")
            forms.push_back({det == "a" ? "an" : "a", true, plural, 2});
        std::stable_sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) { return a.changes < b.changes; });
        for (const Form& form : forms)
            if (form.changes > 0)
                out.push_back(written(form.determiner, form.modifiers ? mods : std::vector<std::string>{},
                    form.plural == plural ? phrase.head : otherNumber));
    }
    return out;
}

// A bare adjective: its near misses from the bank (or the adjectives that name it among theirs),
// and the article a learner puts before it.
std::vector<std::string> adjectiveVariants(std::string_view word)
{
    std::vector<std::string> out;
    const std::string key = lower(word);
    if (const Adjective* known = adjectiveOf(key)) {
        for (std::string_view near : known->near)
            if (!near.empty())
                out.emplace_back(near);
    } else {
        for (const Adjective& other : kAdjectives)
            if (contains(other.near, key))
                out.emplace_back(other.word);
    }
    out.push_back(std::string(indefiniteFor(key)) + " " + key);
    return out;
}

// "so young": the opposite after the same word, the words in the wrong order, and "such", which
// goes before a noun, not an adjective. The other words of degree say the same ("very young").
std::vector<std::string> degreeVariants(std::string_view degree, std::string_view adjective)
{
    std::vector<std::string> out;
    const Adjective* known = adjectiveOf(adjective);
    const std::string opposite = known ? std::string(known->near.front()) : std::string();
    const std::string word(adjective);
    const std::string how(degree);
    if (!opposite.empty())
        out.push_back(how + " " + opposite);
    out.push_back(word + " " + how);
    out.push_back("such " + word);
    out.push_back(std::string(indefiniteFor(how)) + " " + how + " " + word);
    if (!opposite.empty()) {
        out.push_back(opposite);
        out.push_back("such " + opposite);
    }
    return out;
}

// "from Japan", "in Japan", "at school": without the preposition, with an article, with another
// preposition.
std::vector<std::string> prepositionalVariants(const std::vector<std::string>& words)
{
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
    for (std::string_view form : {own.subject, own.possessive, own.object, own.own})
        out.emplace_back(form);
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
    if (form.form.starts_with("'")) {
        for (std::string_view other : kBeShort)
            out.emplace_back(other);
        for (const BeForm& other : kBeForms)
            if (other.form.starts_with("'") && other.base != form.base)
                out.emplace_back(other.base);
        return out;
    }
    if (form.contracted) {
        for (std::string_view other : kBeContracted)
            out.emplace_back(other);
        out.push_back("not " + std::string(form.base));
        out.emplace_back(form.base);
        return out;
    }
    // The answer's own polarity first, then the other: "is not" offers "not is" and "is".
    const std::span<const std::string_view> same = form.negative ? std::span(kBeNegative) : std::span(kBeAffirmative);
    const std::span<const std::string_view> other = form.negative ? std::span(kBeAffirmative) : std::span(kBeNegative);
    for (std::string_view verb : same)
        out.emplace_back(verb);
    out.push_back(form.negative ? "not " + std::string(form.base) : std::string(form.base) + " not");
    out.push_back(form.negative ? std::string(form.base) : std::string(form.base) + " not");
    for (std::string_view verb : other)
        out.emplace_back(verb);
    return out;
}

std::vector<std::string> entryVariants(const Entry& entry)
{
    std::vector<std::string> out;
    for (std::string_view wrong : entry.wrong)
        if (!wrong.empty())
            out.emplace_back(wrong);
    return out;
}

// A verb other than be: its other forms (from the bank, or its other person by rule), and be and
// do in its place.
std::vector<std::string> generalVerbVariants(std::string_view verb)
{
    const std::string key = lower(verb);
    std::vector<std::string> out;
    const auto known = std::find_if(std::begin(kVerbs), std::end(kVerbs),
        [&](const Verb& v) { return key == v.base || key == v.third || key == v.past; });
    if (known != std::end(kVerbs)) {
        for (std::string_view form : {known->base, known->third, known->ing, known->past})
            out.emplace_back(form);
    } else if (looksPlural(key)) {
        out.push_back(otherNumberOf(key)); // "plays" → "play": the same rule as a noun's
        out.push_back(key);
    } else {
        out.push_back(otherNumberOf(key));
    }
    for (std::string_view be : {"am", "is", "are", "do", "does"})
        out.emplace_back(be);
    return out;
}

// A phrase of one lone word of "this" and its kind: the others, in the other number and place.
std::vector<std::string> demonstrativeVariants(std::string_view word)
{
    std::vector<std::string> out;
    for (std::string_view other : kDemonstratives)
        if (other != lower(word))
            out.emplace_back(other);
    return out;
}

// A name: an article before it, and its possessive.
std::vector<std::string> nameVariants(std::string_view name)
{
    return {"a " + std::string(name), "the " + std::string(name), std::string(name) + "'s"};
}

std::vector<std::string> variantsOf(const Reading& reading)
{
    const std::string form = bankForm(reading);
    const std::vector<std::string> words = wordsOf(form);
    switch (reading.kind) {
    case Kind::Mark: return std::vector<std::string>(std::begin(kPunctuation), std::end(kPunctuation));
    case Kind::Quote: return std::vector<std::string>(std::begin(kQuoteWrong), std::end(kQuoteWrong));
    case Kind::Be: return beVariants(*beFormOf(form));
    case Kind::Conjunction: return entryVariants(*entryOf(kConjunctions, form));
    case Kind::Reply: return entryVariants(*entryOf(kReplies, form));
    case Kind::Also: return entryVariants(*entryOf(kAlso, form));
    case Kind::PlaceWord: return entryVariants(*entryOf(kPlaceWords, form));
    case Kind::TimeWord: return entryVariants(*entryOf(kTimeWords, form));
    case Kind::PlacePhrase: return prepositionalVariants(words);
    case Kind::SubjectPronoun: return pronounVariants(*subjectPronoun(form), true);
    case Kind::ObjectPronoun: return pronounVariants(*objectPronoun(form), reading.role != BoxRole::O);
    case Kind::Other: break;
    }
    if (reading.generalVerb)
        return generalVerbVariants(form);
    if (words.size() > 1 && contains(kPrepositions, lower(words.front())))
        return prepositionalVariants(words);
    if (words.size() == 2 && isIntensifier(words.front()))
        return degreeVariants(lower(words.front()), words.back());
    if (words.size() == 1) {
        if (isDemonstrative(form))
            return demonstrativeVariants(form);
        // A name as subject: the pronouns it could be confused with.
        if (reading.role == BoxRole::S && isUpper(form[0]))
            return {"she", "he", "her", "his", "him", "it", "they"};
        if (isName(form))
            return nameVariants(form);
        // A complement of one word without an article is an adjective ("student" would need one).
        if (!looksPlural(form) && reading.role == BoxRole::C)
            return adjectiveVariants(form);
    }
    return nounPhraseVariants(nounPhraseOf(words));
}

// The words of a phrase as one says the same with them: contractions written out, each word of
// kAlike as the first of its line, and a phrase of kSamePhrases as its shorter self.
std::string wordSameness(std::string_view phrase)
{
    std::vector<std::string> words;
    for (const std::string& word : wordsOf(lower(phrase))) {
        if (const BeForm* form = beFormOf(word); form && form->contracted) {
            words.emplace_back(form->base);
            if (form->negative)
                words.emplace_back("not");
            continue;
        }
        if (word == "don't" || word == "doesn't") {
            words.emplace_back(word.substr(0, word.size() - 3));
            words.emplace_back("not");
            continue;
        }
        const auto group = std::find_if(std::begin(kAlike), std::end(kAlike), [&](const Words& g) { return contains(g, word); });
        words.push_back(group != std::end(kAlike) ? std::string(group->front()) : word);
    }
    return joined(words);
}

std::string sameness(std::string_view phrase)
{
    const std::string out = wordSameness(phrase);
    for (const SamePhrase& same : kSamePhrases)
        if (out == wordSameness(same.phrase))
            return wordSameness(same.same);
    return out;
}

// A fixed shuffle of the choices, its seed the sentence and the box's place, with the answer
// never first.
void arrange(std::vector<std::string>& choices, const std::string& answer, std::uint32_t seed)
{
    std::uint32_t state = seed | 1u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (std::size_t i = choices.size(); i > 1; --i)
        std::swap(choices[i - 1], choices[next() % i]);
    if (choices.size() > 1 && choices.front() == answer)
        std::swap(choices.front(), choices[1 + next() % (choices.size() - 1)]);
}

} // namespace

std::string bankForm(const Reading& reading)
{
    std::vector<std::string> words = wordsOf(reading.text);
    if (reading.opensSentence && !words.empty() && isBankWord(words.front()))
        words.front() = lower(words.front());
    return joined(words);
}

bool saysTheSame(std::string_view answer, std::string_view other)
{
    return sameness(answer) == sameness(other);
}

std::vector<std::string> choicesOf(const Reading& reading, std::uint32_t seed)
{
    std::vector<std::string> choices{reading.text};
    const std::size_t most = reading.kind == Kind::Mark ? std::size(kPunctuation) : kMostChoices;
    for (const std::string& variant : variantsOf(reading)) {
        if (choices.size() == most)
            break;
        const std::string shown = reading.opensSentence ? capitalised(variant) : variant;
        if (!shown.empty() && !contains(choices, shown) && !saysTheSame(reading.text, shown))
            choices.push_back(shown);
    }
    arrange(choices, reading.text, seed);
    return choices;
}

std::uint32_t hashOf(std::string_view text, std::uint32_t salt)
{
    std::uint32_t hash = 2166136261u ^ salt;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace drill::authoring
