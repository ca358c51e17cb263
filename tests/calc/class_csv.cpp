// Writes the class table's CSV of a class whose names and cells Calc would turn into dates,
// numbers, truth values and formulas if it could, with the cells as the page shows them beside
// it (one JSON array of rows), for calc_read_back.py to compare.
//
//   class_csv TABLE.csv CELLS.json

#include "course_file/class_table.h"

#include <cstdio>
#include <fstream>

namespace {

using namespace drill;

const char* const kNames[] = {"5/26", "0012", "1e5", "１２", "５／２６", "TRUE", "true", "=1+1", "＝1+1",
    "\u200b=1+1", "+81 90", "-5", "@SUM(A1)", "May 26", "Dec-20", "¥500", "12:30", "2026-12-20", "(5)", "5%",
    "1,000", "'quoted", "say \"hi\"", "a,b", "令和8年12月20日", "\u202e子花", "山田 花子"};

std::string json(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else
            out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    using enum BoxRole;
    PastedLines pasted;
    int minute = 0;
    for (const char* name : kNames) {
        const bool right = minute % 2 == 0;
        pasted.add(writeResultLine({name, "１．ｂｅ動詞を使った文", builtInChapterId(), {2026, 5, 26, 9, minute++},
                       {{1, {{S, right}, {V, true}, {C, !right}, {P, true}}}, {2, {{S, true}, {V, right}}}}})
            + "\n");
    }
    const ClassResults results = classResults(pasted.found());
    const auto cells = tableCells(results.tables.at(0));
    std::ofstream(argv[1], std::ios::binary) << csvText(cells);
    std::ofstream out(argv[2], std::ios::binary);
    out << "[";
    for (std::size_t r = 0; r < cells.size(); ++r) {
        out << (r ? ",\n[" : "[");
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            out << (c ? "," : "") << json(cells[r][c]);
        out << "]";
    }
    out << "]\n";
}
