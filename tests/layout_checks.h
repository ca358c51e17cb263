#pragma once

// What every laid-out exercise must hold, whatever measures its text: each control inside the
// window and clear of every other, each list wider than its longest phrase, each phrase of a model
// answer starting under its own box. Shared by the engine, course file and screen tests, each
// with its own measure.

#include "engine/chapter_layout.h"

#include <string>
#include <vector>

namespace layout_checks {

struct Placed {
    std::string name;
    drill::Rect rect;
};

inline bool overlap(const drill::Rect& a, const drill::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline std::string describe(const Placed& p)
{
    return p.name + " (" + std::to_string(p.rect.x) + ", " + std::to_string(p.rect.y) + ", "
        + std::to_string(p.rect.width) + " × " + std::to_string(p.rect.height) + ")";
}

// Controls that overlap one another or leave the client area.
inline std::vector<std::string> crowding(
    const std::vector<Placed>& controls, int clientWidth, int clientHeight)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const drill::Rect& r = controls[i].rect;
        if (r.x < 0 || r.y < 0 || r.x + r.width > clientWidth || r.y + r.height > clientHeight)
            faults.push_back(describe(controls[i]) + " leaves the client area");
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (overlap(r, controls[j].rect))
                faults.push_back(describe(controls[i]) + " overlaps " + describe(controls[j]));
    }
    return faults;
}

// The controls of an exercise as the layout places them; a list takes kListHeight, a label one
// line of its text.
inline std::vector<Placed> controlsOf(const drill::Exercise& exercise, const drill::TextMeasure& measure)
{
    constexpr int kLineHeight = 300;
    std::vector<Placed> controls;
    const auto& prompt = exercise.prompt;
    controls.push_back(
        {"Label1", {prompt.placement.x, prompt.placement.y, measure(prompt.text, 12.0), kLineHeight}});
    for (const drill::SentenceRow& row : exercise.rows) {
        for (const drill::Box& box : row.boxes) {
            controls.push_back({std::string(box.buttonName), box.button.rect});
            controls.push_back(
                {std::string(box.listName), {box.list.x, box.list.y, box.list.width, drill::kListHeight}});
            controls.push_back({std::string(box.hintName), box.hintButton.rect});
        }
        const auto& line = row.messageLine;
        controls.push_back({std::string(line.name),
            {line.placement.x, line.placement.y, measure(row.modelAnswer, 12.0), kLineHeight}});
    }
    controls.push_back({"Command1", exercise.back.rect});
    controls.push_back({"cmdGo", exercise.answer.rect});
    controls.push_back({"cmdNext", exercise.next.rect});
    return controls;
}

// Every fault of an exercise's layout under this measure; none when it holds.
inline std::vector<std::string> exerciseFaults(
    const drill::Exercise& exercise, const drill::TextMeasure& measure)
{
    std::vector<std::string> faults
        = crowding(controlsOf(exercise, measure), exercise.clientWidth, exercise.clientHeight);
    for (const drill::SentenceRow& row : exercise.rows) {
        std::size_t at = 0;
        const std::string answer(row.modelAnswer);
        for (const drill::Box& box : row.boxes) {
            int longest = 0;
            for (const std::string_view phrase : box.candidates)
                longest = std::max(longest, measure(phrase, 12.0));
            if (box.list.width <= longest)
                faults.push_back(std::string(box.listName) + " is narrower than its longest phrase");
            // The phrase comes after the spaces that push it under its box.
            while (at < answer.size() && answer[at] == ' ')
                ++at;
            if (answer.compare(at, box.expected.size(), box.expected) != 0) {
                faults.push_back(
                    std::string(box.listName) + ": the model answer does not go on with its phrase");
                break;
            }
            const int x = row.messageLine.placement.x + measure(answer.substr(0, at), 12.0);
            if (x < box.list.x || x >= box.list.x + box.list.width)
                faults.push_back(std::string(box.listName) + ": its phrase of the model answer starts at "
                    + std::to_string(x) + ", not under the list");
            at += box.expected.size();
        }
    }
    return faults;
}

} // namespace layout_checks
