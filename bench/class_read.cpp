// The class table's reading of 10 MB of pasted text, genuine result lines of a class amid chat
// against the same size of hostile text, each read a part of whole lines at a time as the page
// reads it and gathered into its tables. Prints one summary line of milliseconds (median of the
// runs given, default 5) and each hostile text's ratio to the genuine one.
//
//   bench_class_read [RUNS]

#include "course_file/class_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace drill;

constexpr std::size_t kBytes = 10 * 1024 * 1024;
constexpr std::size_t kPart = 256 * 1024;

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string genuine()
{
    std::string text;
    for (int i = 0; text.size() < kBytes; ++i) {
        ResultLine line{"生徒 " + std::to_string(i % 40), "１．ｂｅ動詞を使った文", builtInChapterId(),
            {2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60}, {}};
        for (int n = 1; n <= 12; ++n)
            line.exercises.push_back({n, {{BoxRole::S, i % n != 0}, {BoxRole::V, true}, {BoxRole::C, (i + n) % 3 != 0}, {BoxRole::P, true}}});
        text += "[19:" + twoDigits(i % 60) + "] 生徒 " + std::to_string(i % 40) + ": 先生、結果です。\n" + writeResultLine(line) + "\n";
    }
    return text;
}

std::string filled(const std::string& unit, const std::string& end = "")
{
    std::string text;
    while (text.size() + unit.size() <= kBytes)
        text += unit;
    return text + end;
}

double readMs(const std::string& text, std::size_t& rows)
{
    const auto start = std::chrono::steady_clock::now();
    PastedLines pasted;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t cut = at + kPart < text.size() ? text.find('\n', at + kPart) : std::string::npos;
        const std::size_t end = cut == std::string::npos ? text.size() : cut + 1;
        pasted.add(std::string_view(text).substr(at, end - at));
        at = end;
    }
    const ClassResults results = classResults(pasted.found());
    rows = results.tables.empty() ? 0 : results.tables[0].rows.size();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"genuine", genuine()},
        {"one_line_of_markers", filled("be動詞ドリル結果 1 | ", " | 確認 00000000")},
        {"markers_and_checks", filled("be動詞ドリル結果 1 | 1 S○ | 確認 0")},
        {"lines_with_a_thousand_markers", filled(filled("be動詞ドリル結果 1 | ").substr(0, 30000) + " | 確認 0\n")},
    };
    std::printf("summary");
    double genuineMs = 0;
    for (const auto& text : texts) {
        std::vector<double> times;
        std::size_t rows = 0;
        for (int run = 0; run < runs; ++run)
            times.push_back(readMs(text.text, rows));
        std::sort(times.begin(), times.end());
        const double ms = times[times.size() / 2];
        if (genuineMs == 0)
            genuineMs = ms;
        std::printf(" %s_ms=%.1f %s_ratio=%.2f", text.name, ms, text.name, ms / genuineMs);
    }
    std::printf(" bytes=%zu\n", kBytes);
}
