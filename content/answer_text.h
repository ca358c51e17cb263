#pragma once

// Model answers are written in the content files the way their designers wrote them: phrases
// joined by runs of ASCII spaces and ideographic spaces, each phrase pushed under its box, e.g.
//
//     constexpr auto kAnswer = sp<6> + "I" + sp<11> + ids<5> + sp<2> + "am" + ... + "." + sp<1>;
//
// The text is composed at compile time into a constant of static storage, so a content file
// can check its length with static_assert and hand out a string_view of it.

#include <cstddef>
#include <string_view>

namespace drill::content {

template <std::size_t Bytes>
struct AnswerText {
    char bytes[Bytes]{};

    constexpr AnswerText() = default;
    // From a string literal, without its terminating NUL.
    constexpr AnswerText(const char (&literal)[Bytes + 1])
    {
        for (std::size_t i = 0; i < Bytes; ++i)
            bytes[i] = literal[i];
    }

    constexpr std::string_view view() const { return {bytes, Bytes}; }
};

template <std::size_t N>
AnswerText(const char (&)[N]) -> AnswerText<N - 1>;

template <std::size_t A, std::size_t B>
constexpr AnswerText<A + B> operator+(const AnswerText<A>& left, const AnswerText<B>& right)
{
    AnswerText<A + B> joined;
    for (std::size_t i = 0; i < A; ++i)
        joined.bytes[i] = left.bytes[i];
    for (std::size_t i = 0; i < B; ++i)
        joined.bytes[A + i] = right.bytes[i];
    return joined;
}

template <std::size_t A, std::size_t N>
constexpr AnswerText<A + N - 1> operator+(const AnswerText<A>& left, const char (&phrase)[N])
{
    return left + AnswerText<N - 1>(phrase);
}

template <std::size_t Unit, std::size_t Count>
constexpr AnswerText<Unit * Count> repeated(const char (&unit)[Unit + 1])
{
    AnswerText<Unit * Count> run;
    for (std::size_t i = 0; i < Unit * Count; ++i)
        run.bytes[i] = unit[i % Unit];
    return run;
}

// n ASCII spaces (U+0020).
template <std::size_t n>
inline constexpr auto sp = repeated<1, n>(" ");

// n ideographic spaces (U+3000).
template <std::size_t n>
inline constexpr auto ids = repeated<3, n>("\u3000");

} // namespace drill::content
