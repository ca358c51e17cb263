#include "authoring/boxes.h"

#include "authoring/words.h"

namespace drill::authoring {

using namespace bank;

namespace {

// "I'm", "he's", "that's": a subject and the short form of be after it, two boxes (S and V) as
// "I / 'm" is; empty for any other word ("Tom's" may be his, "isn't" is one form).
std::vector<std::string> contractionOf(const std::string& word)
{
    const std::size_t apostrophe = word.find('\'');
    if (apostrophe == std::string::npos || apostrophe == 0)
        return {};
    const std::string subject = word.substr(0, apostrophe);
    const std::string be = word.substr(apostrophe);
    if (!contains(kBeShort, lower(be)) || !(subjectPronoun(subject) || isDemonstrative(subject)))
        return {};
    return {subject, be};
}

// The words of a segment, each mark split off as a phrase of its own, wherever it stands
// ("Yes,I am." is Yes / , / I am / .; "\"Are" is " / Are), and a subject's short form of be
// ("I'm") cut in two.
std::vector<std::vector<std::string>> piecesOf(std::string_view segment)
{
    std::string spaced;
    for (const char c : segment) {
        if (isMark(std::string_view(&c, 1)))
            spaced += std::string(" ") + c + " ";
        else
            spaced += c;
    }
    std::vector<std::vector<std::string>> pieces(1);
    for (std::string& word : wordsOf(spaced)) {
        if (const std::vector<std::string> parts = contractionOf(word); !parts.empty()) {
            if (!pieces.back().empty())
                pieces.emplace_back();
            for (const std::string& part : parts)
                pieces.push_back({part});
            pieces.emplace_back();
            continue;
        }
        const bool mark = isMark(word);
        if (mark && !pieces.back().empty())
            pieces.emplace_back();
        pieces.back().push_back(std::move(word));
        if (mark)
            pieces.emplace_back();
    }
    std::erase_if(pieces, [](const auto& piece) { return piece.empty(); });
    return pieces;
}

bool isBeWord(std::string_view word)
{
    return beFormOf(word) != nullptr;
}

bool standsAlone(std::string_view word)
{
    return contains(kStandAlone, lower(word)) || subjectPronoun(word);
}

// A row written without slashes, cut into boxes where the course's sentences have their joints.
std::vector<std::string> chunksOf(const std::vector<std::string>& words)
{
    std::vector<std::string> boxes;
    std::vector<std::string> box;
    const auto cut = [&] {
        if (!box.empty())
            boxes.push_back(joined(box));
        box.clear();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const std::string previous = box.empty() ? std::string() : lower(box.back());
        if (isBeWord(word)) {
            cut();
            box.push_back(word);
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
        const bool opensPhrase = isPreposition(word) || entryOf(kPlaceWords, word) || entryOf(kTimeWords, word)
            || (isDeterminer(word) && (!isDeterminer(previous) || isDemonstrative(previous)) && !isPreposition(previous)
                && !isIntensifier(previous));
        if (opensPhrase && !isPreposition(previous))
            cut();
        box.push_back(word);
    }
    cut();
    return boxes;
}

} // namespace

std::vector<Phrase> phrasesOf(std::string_view line)
{
    std::vector<Phrase> phrases;
    int row = 0;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find("//", start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view rowText = line.substr(start, end - start);
        ++row;
        const bool slashed = rowText.find('/') != std::string_view::npos;
        std::size_t from = 0;
        while (from <= rowText.size()) {
            std::size_t to = rowText.find('/', from);
            if (to == std::string_view::npos)
                to = rowText.size();
            for (const auto& piece : piecesOf(rowText.substr(from, to - from))) {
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
    int seen = 0;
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

} // namespace drill::authoring
