/*
 * Runs a line through each stage in turn: it is normalised, cut into phrases, read for roles, then
 * given choices and a hint box by box.
 */
#include "authoring/sentence_line.h"

#include "authoring/boxes.h"
#include "authoring/choices.h"
#include "authoring/english_text.h"
#include "authoring/hints.h"
#include "authoring/roles.h"

namespace drill {

std::vector<ProposedBox> proposeBoxes(std::string_view line, const std::vector<std::optional<BoxRole>>& chosen)
{
    using namespace authoring;
    const std::vector<Phrase> phrases = phrasesOf(normaliseEnglish(line).text);
    std::vector<Reading> readings = readingsOf(phrases);
    // A pick fills only a role the rule left empty, and it has to be in place before the choices
    // and hint are made from the reading.
    for (std::size_t i = 0; i < readings.size() && i < chosen.size(); ++i)
        if (chosen[i] && !readings[i].role)
            readings[i].role = chosen[i];
    // The seed is the line as its boxes read, so spacing does not change the order.
    std::string written;
    for (const Phrase& phrase : phrases)
        written += phrase.text + (phrase.row == 1 ? "/" : "//");
    std::vector<ProposedBox> boxes;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const Reading& reading = readings[i];
        // The index gives each box of the line its own second argument to the hash.
        const std::uint32_t seed = hashOf(written, static_cast<std::uint32_t>(i) * 0x9E3779B9u);
        boxes.push_back({reading.role, reading.text, choicesOf(reading, seed), hintOf(reading), reading.row});
    }
    return boxes;
}

} // namespace drill
