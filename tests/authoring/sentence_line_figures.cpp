// How near the proposals come to the built-in chapter: of each box's wrong choices, how many the
// phrase bank proposes for the same box, and how many hints it gives word for word. A figure for
// the README, printed, not a test: the bank is meant to propose, not to copy.

#include "authoring/sentence_line.h"
#include "content/course.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string>

int main()
{
    using namespace drill;
    std::size_t wrong = 0;
    std::size_t proposed = 0;
    std::size_t boxes = 0;
    std::size_t hints = 0;
    for (const Exercise* exercise : course()) {
        std::string line;
        for (const SentenceRow& row : exercise->rows) {
            if (!line.empty())
                line += " // ";
            for (std::size_t i = 0; i < row.boxes.size(); ++i)
                line += (i ? " / " : "") + std::string(row.boxes[i].expected);
        }
        const std::vector<ProposedBox> proposal = proposeBoxes(line);
        std::size_t exerciseWrong = 0;
        std::size_t exerciseProposed = 0;
        for (std::size_t i = 0; i < proposal.size() && i < exercise->boxCount(); ++i) {
            const Box& box = exercise->boxAt(i);
            const std::set<std::string> builtIn(box.candidates.begin(), box.candidates.end());
            for (const std::string& candidate : builtIn) {
                if (candidate == box.expected)
                    continue;
                ++exerciseWrong;
                const auto& choices = proposal[i].choices;
                exerciseProposed += std::count(choices.begin(), choices.end(), candidate) > 0;
            }
            ++boxes;
            hints += proposal[i].hint == box.hint;
        }
        std::cout << "exercise " << exercise->number << ": " << exerciseProposed << " of " << exerciseWrong
                  << " wrong choices\n";
        wrong += exerciseWrong;
        proposed += exerciseProposed;
    }
    std::cout << "all: " << proposed << " of " << wrong << " built-in wrong choices proposed; " << hints << " of "
              << boxes << " hints word for word\n";
}
