#include "chapter_words.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace drill::web {

namespace {

// Every field of a chapter's words in one order, for writing and for reading alike, so the two
// cannot disagree.
template <typename Io>
void transfer(Io& io, BoxText& box)
{
    io(box.role);
    io(box.answer);
    io(box.choices);
    io(box.hint);
    io(box.row);
    io(box.colour);
}

template <typename Io>
void transfer(Io& io, ExerciseText& exercise)
{
    io(exercise.prompt);
    io(exercise.nextIsDefault);
    io(exercise.boxes);
}

template <typename Io>
void transfer(Io& io, ClosingText& closing)
{
    io(closing.message);
    io(closing.picture);
}

template <typename Io>
void transfer(Io& io, ChapterText& chapter)
{
    io(chapter.title);
    io(chapter.chart);
    io(chapter.exercises);
    io(chapter.closing);
}

// One entry of a list: a phrase, or a part with fields of its own.
template <typename Io>
void entry(Io& io, std::string& text)
{
    io(text);
}

template <typename Io, typename Part>
void entry(Io& io, Part& part)
{
    transfer(io, part);
}

// Numbers as four bytes, texts and lists after their length.
struct Writer {
    std::string bytes;

    void operator()(std::uint32_t number) { bytes.append(reinterpret_cast<const char*>(&number), sizeof number); }
    void operator()(int number) { (*this)(static_cast<std::uint32_t>(number)); }
    void operator()(bool flag) { (*this)(static_cast<std::uint32_t>(flag)); }
    void operator()(BoxRole role) { (*this)(static_cast<std::uint32_t>(role)); }
    void operator()(std::string& text)
    {
        (*this)(static_cast<std::uint32_t>(text.size()));
        bytes += text;
    }
    void operator()(std::optional<ColorRef>& colour)
    {
        (*this)(colour.has_value());
        if (colour)
            (*this)(*colour);
    }
    void operator()(std::optional<ClosingText>& closing)
    {
        (*this)(closing.has_value());
        if (closing)
            transfer(*this, *closing);
    }
    template <typename Item>
    void operator()(std::vector<Item>& items)
    {
        (*this)(static_cast<std::uint32_t>(items.size()));
        for (Item& item : items)
            entry(*this, item);
    }
};

struct Reader {
    std::string_view bytes;

    // Past the end, bytes that chapterWords did not make, every number is 0 and every text empty.
    std::uint32_t number()
    {
        std::uint32_t value = 0;
        if (bytes.size() < sizeof value)
            return 0;
        std::memcpy(&value, bytes.data(), sizeof value);
        bytes.remove_prefix(sizeof value);
        return value;
    }
    void operator()(std::uint32_t& value) { value = number(); }
    void operator()(int& value) { value = static_cast<int>(number()); }
    void operator()(bool& flag) { flag = number() != 0; }
    void operator()(BoxRole& role) { role = static_cast<BoxRole>(number()); }
    void operator()(std::string& text)
    {
        text.assign(bytes.substr(0, number()));
        bytes.remove_prefix(text.size());
    }
    void operator()(std::optional<ColorRef>& colour)
    {
        if (number() != 0)
            colour = number();
    }
    void operator()(std::optional<ClosingText>& closing)
    {
        if (number() != 0)
            transfer(*this, closing.emplace());
    }
    template <typename Item>
    void operator()(std::vector<Item>& items)
    {
        // Each entry takes four bytes at least.
        items.resize(std::min<std::size_t>(number(), bytes.size() / sizeof(std::uint32_t)));
        for (Item& item : items)
            entry(*this, item);
    }
};

} // namespace

std::string chapterWords(ChapterText text)
{
    Writer writer;
    transfer(writer, text);
    return std::move(writer.bytes);
}

ChapterText chapterText(std::string_view words)
{
    Reader reader{words};
    ChapterText text;
    transfer(reader, text);
    return text;
}

} // namespace drill::web
