#pragma once

// The course's phrase bank: the words the be-verb chapter is built of, each with the wrong phrases
// a learner confuses it with, and the hints by role and kind. Every phrase is written lower-case,
// as it stands inside a sentence; the box that opens a sentence gets them capitalised.

#include <array>
#include <string_view>

namespace drill::bank {

using Words = std::array<std::string_view, 6>; // unused places stay empty

struct Pronoun {
    std::string_view subject;
    std::string_view possessive;
    std::string_view object;
    std::string_view own;
};

// clang-format off
constexpr Pronoun kPronouns[] = {
    {"I",    "my",    "me",   "mine"},
    {"you",  "your",  "you",  "yours"},
    {"he",   "his",   "him",  "his"},
    {"she",  "her",   "her",  "hers"},
    {"it",   "its",   "it",   "its"},
    {"we",   "our",   "us",   "ours"},
    {"they", "their", "them", "theirs"},
};

// A form of be: what it is made of, so that its neighbours in the drill can be named.
struct BeForm {
    std::string_view form;
    std::string_view base; // am, is, are, was or were
    bool negative;
    bool contracted;
};

constexpr BeForm kBeForms[] = {
    {"am", "am", false, false},          {"am not", "am", true, false},
    {"is", "is", false, false},          {"is not", "is", true, false},      {"isn't", "is", true, true},
    {"are", "are", false, false},        {"are not", "are", true, false},    {"aren't", "are", true, true},
    {"was", "was", false, false},        {"was not", "was", true, false},    {"wasn't", "was", true, true},
    {"were", "were", false, false},      {"were not", "were", true, false},  {"weren't", "were", true, true},
    {"'m", "am", false, true},           {"'s", "is", false, true},          {"'re", "are", false, true},
};

// The wrong verbs of a be-verb box: be in the other persons and tense, and do, which learners put
// where be belongs. Each line: the answer's polarity and contraction, then its neighbours.
constexpr std::string_view kBeAffirmative[] = {"am", "is", "are", "do", "does", "was", "were"};
constexpr std::string_view kBeNegative[] = {"am not", "is not", "are not", "do not", "does not", "was not", "were not"};
constexpr std::string_view kBeContracted[] = {"isn't", "aren't", "wasn't", "weren't", "don't", "doesn't"};
constexpr std::string_view kBeShort[] = {"'m", "'s", "'re"};

constexpr std::string_view kArticles[] = {"a", "an", "the"};
constexpr std::string_view kDemonstratives[] = {"this", "that", "these", "those"};
constexpr std::string_view kPunctuation[] = {".", ",", "?", "!"};
// The quotation mark, its own box (P) as the other marks are; curly quotes are read as it.
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kQuoteWrong[] = {"'", ",", "."};

// Words a row without slashes always gives a box of their own.
constexpr std::string_view kStandAlone[] = {"and", "but", "or", "because", "too", "yes", "no"};

// Words one may write for another in these sentences, so never each other's wrong choice: "so
// tired" is as right as "very tired", "at the park" as "in the park". A phrase is compared with
// its contractions written out ("aren't" is "are not") and these words as the first of their line.
constexpr Words kAlike[] = {
    {"very", "so", "really"},
    {"but", "yet", "though"},
    {"at", "in"},
    {"too", "also"},
};

// Whole phrases that say the same: "She is home." is as right as "She is at home."
struct SamePhrase {
    std::string_view phrase;
    std::string_view same;
};

constexpr SamePhrase kSamePhrases[] = {
    {"at home", "home"},
};

// Nouns whose other number the rule of -s and -es does not give; one and many the same: none to offer.
struct Plural {
    std::string_view one;
    std::string_view many;
};

constexpr Plural kIrregularPlurals[] = {
    {"child", "children"}, {"man", "men"},     {"woman", "women"}, {"person", "people"}, {"foot", "feet"},
    {"tooth", "teeth"},    {"mouse", "mice"},  {"knife", "knives"}, {"leaf", "leaves"},  {"wife", "wives"},
    {"bus", "buses"},      {"potato", "potatoes"}, {"tomato", "tomatoes"}, {"hero", "heroes"},
    {"fish", "fish"},      {"sheep", "sheep"}, {"Japanese", "Japanese"}, {"news", "news"},
    {"tennis", "tennis"},  {"soccer", "soccer"}, {"baseball", "baseball"}, {"music", "music"},
    {"English", "English"}, {"homework", "homework"}, {"water", "water"},  {"milk", "milk"},
};

// Verbs other than be with their forms: the wrong forms of a V box of a general verb. A verb not
// here gets its other person alone, by rule.
struct Verb {
    std::string_view base;
    std::string_view third;
    std::string_view ing;
    std::string_view past;
};

constexpr Verb kVerbs[] = {
    {"go", "goes", "going", "went"},          {"have", "has", "having", "had"},
    {"do", "does", "doing", "did"},           {"come", "comes", "coming", "came"},
    {"run", "runs", "running", "ran"},        {"swim", "swims", "swimming", "swam"},
    {"make", "makes", "making", "made"},      {"eat", "eats", "eating", "ate"},
    {"read", "reads", "reading", "read"},     {"write", "writes", "writing", "wrote"},
    {"speak", "speaks", "speaking", "spoke"}, {"see", "sees", "seeing", "saw"},
    {"get", "gets", "getting", "got"},        {"sit", "sits", "sitting", "sat"},
    {"teach", "teaches", "teaching", "taught"}, {"know", "knows", "knowing", "knew"},
    {"take", "takes", "taking", "took"},      {"study", "studies", "studying", "studied"},
    {"watch", "watches", "watching", "watched"}, {"play", "plays", "playing", "played"},
    {"like", "likes", "liking", "liked"},     {"live", "lives", "living", "lived"},
    {"want", "wants", "wanting", "wanted"},   {"use", "uses", "using", "used"},
    {"cook", "cooks", "cooking", "cooked"},   {"walk", "walks", "walking", "walked"},
    {"love", "loves", "loving", "loved"},     {"listen", "listens", "listening", "listened"},
    {"stop", "stops", "stopping", "stopped"}, {"open", "opens", "opening", "opened"},
};

// Words that say where: a phrase starting with one of these prepositions is an M box.
constexpr std::string_view kPlacePrepositions[] = {"at", "in", "on", "under", "near", "behind", "by", "to", "into"};
// The prepositions a learner swaps for one another.
constexpr std::string_view kPrepositions[] = {"in", "at", "on", "to", "from"};

// Words with their own wrong phrases: the place adverbs, the replies, "too" and the conjunctions.
struct Entry {
    std::string_view phrase;
    Words wrong;
};

constexpr Entry kPlaceWords[] = {
    {"there",      {"here", "at there", "in there", "to there"}},
    {"here",       {"there", "at here", "in here", "to here"}},
    {"home",       {"a home", "house", "a house", "the house", "at house", "the home"}},
    {"abroad",     {"to abroad", "in abroad", "a abroad"}},
    {"upstairs",   {"downstairs", "at upstairs", "in upstairs"}},
    {"downstairs", {"upstairs", "at downstairs", "in downstairs"}},
    {"outside",    {"inside", "at outside", "in outside"}},
    {"inside",     {"outside", "at inside", "in inside"}},
};

// Words that say when: M boxes like the place words.
constexpr Entry kTimeWords[] = {
    {"today",     {"yesterday", "tomorrow", "a today", "the today", "at today"}},
    {"yesterday", {"today", "tomorrow", "the yesterday", "at yesterday"}},
    {"tomorrow",  {"today", "yesterday", "the tomorrow", "at tomorrow"}},
    {"now",       {"then", "today", "at now", "the now"}},
};

constexpr Entry kReplies[] = {
    {"yes", {"no", "not"}},
    {"no",  {"yes", "not"}},
};

constexpr Entry kAlso[] = {
    {"too", {"either", "to", "two"}},
};

constexpr Entry kConjunctions[] = {
    {"but",     {"and", "or", "so", "because"}},
    {"and",     {"but", "or", "so", "though"}},
    {"or",      {"and", "but", "so", "nor"}},
    {"so",      {"but", "because", "and", "or"}},
    {"because", {"so", "but", "and", "though"}},
};

// Adjectives of the chapter's kind, each with its near misses: the opposite, its other forms (the
// -ing beside the -ed, the noun, the comparative), a word of its kind that does not fit. Never a
// word that says the same ("big" and "large"). Any other adjective gets the adjectives that name it
// among their near misses, and the article a learner puts before it ("a tall").
struct Adjective {
    std::string_view word;
    Words near;
};

constexpr Adjective kAdjectives[] = {
    {"young",       {"old", "younger", "new"}},
    {"old",         {"young", "older", "new"}},
    {"new",         {"old", "newer", "young"}},
    {"good",        {"bad", "well", "better"}},
    {"bad",         {"good", "badly", "worse"}},
    {"big",         {"small", "bigger", "tall"}},
    {"small",       {"big", "smaller", "short"}},
    {"tall",        {"short", "taller", "high"}},
    {"short",       {"tall", "long", "shorter"}},
    {"long",        {"short", "longer", "tall"}},
    {"happy",       {"sad", "happily", "happier"}},
    {"sad",         {"happy", "sadly", "sadder"}},
    {"busy",        {"free", "busier", "business"}},
    {"free",        {"busy", "freely"}},
    {"pretty",      {"ugly", "prettier"}},
    {"beautiful",   {"ugly", "beauty", "more beautiful"}},
    {"kind",        {"unkind", "kindly", "kinder"}},
    {"clever",      {"stupid", "cleverer"}},
    {"interesting", {"interested", "boring", "interest"}},
    {"interested",  {"interesting", "bored", "interest"}},
    {"boring",      {"bored", "interesting"}},
    {"bored",       {"boring", "interested"}},
    {"tired",       {"tiring", "tire", "hungry"}},
    {"hungry",      {"hunger", "thirsty", "full"}},
    {"famous",      {"fame", "unknown", "more famous"}},
    {"popular",     {"unpopular", "popularity", "more popular"}},
    {"cold",        {"hot", "warm", "colder"}},
    {"hot",         {"cold", "heat", "hotter"}},
    {"warm",        {"cool", "hot", "warmer"}},
    {"cool",        {"warm", "cold", "cooler"}},
    {"sunny",       {"sun", "rainy", "cloudy"}},
    {"rainy",       {"rain", "sunny", "cloudy"}},
    {"cloudy",      {"cloud", "sunny", "rainy"}},
    {"angry",       {"anger", "angrily", "happy"}},
    {"cute",        {"cuter", "ugly"}},
    {"funny",       {"fun", "serious", "funnier"}},
    {"serious",     {"funny", "seriously"}},
    {"difficult",   {"easy", "difficulty", "more difficult"}},
    {"easy",        {"difficult", "easily", "easier"}},
    {"fine",        {"sick", "bad"}},
    {"sick",        {"sickness", "fine"}},
    {"late",        {"early", "lately", "later"}},
    {"early",       {"late", "earlier"}},
};

// Words that say how much, before an adjective ("so young").
constexpr std::string_view kIntensifiers[] = {"so", "very", "such", "too"};

// The hints, by role and kind, in the chapter's words.
enum class HintKind {
    SubjectPronoun,
    SubjectPronounInQuestion,
    SubjectPossessive,
    SubjectDemonstrative,
    SubjectThis,
    SubjectNoun,
    SubjectName,
    Verb,
    VerbBeforePlace,
    VerbInQuestion,
    VerbNegative,
    VerbPast,
    VerbInReply,
    VerbGeneral,
    ComplementCountable,
    ComplementDefinite,
    ComplementPossessive,
    ComplementPlural,
    ComplementOrigin,
    ComplementNotSo,
    ComplementDegree,
    ComplementAdjective,
    ComplementNoun,
    ComplementName,
    Object,
    Reply,
    PlaceWord,
    PlaceCountry,
    PlacePhrase,
    Modifier,
    TimeWord,
    Also,
    ConjunctionBut,
    ConjunctionAnd,
    ConjunctionOr,
    ConjunctionSo,
    ConjunctionBecause,
    Question,
    Affirmative,
    Negative,
    Exclamation,
    Quote,
    MidSentence,
    SentenceEnd,
};

struct Hint {
    HintKind kind;
    std::string_view text;
};

constexpr Hint kHints[] = {
    {HintKind::SubjectPronoun,           "Ｓボックスには主格の名詞しか入れません。"},
    {HintKind::SubjectPronounInQuestion, "Ｓボックスには主格の名詞しか入れません。疑問文での主語の位置は？"},
    {HintKind::SubjectPossessive,        "所有格＋名詞の語順です。定冠詞・不定冠詞等は付きません。"},
    {HintKind::SubjectDemonstrative,     "「この」「あの」などの語＋形容詞＋名詞　の語順になります。"},
    {HintKind::SubjectThis,              "「これ（ら）は」「あれ（ら）は」を表す語です。単数か複数かに注意しましょう。"},
    {HintKind::SubjectNoun,              "主語Ｓになる名詞のかたまりです。冠詞と語順に注意しましょう。"},
    {HintKind::SubjectName,              "肯定文なので、「～は」と主語Ｓから始まります。"},
    {HintKind::Verb,                     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。"},
    {HintKind::VerbBeforePlace,          "Ｓ（主語）とＭ（場所を表す副詞）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。"},
    {HintKind::VerbInQuestion,           "ＳとＣをつなぐ動詞は be動詞です。主語の人称・疑問文での位置に注意しましょう。"},
    {HintKind::VerbNegative,             "ＳとＣをつなぐ動詞はbe動詞です。主語の人称に注意。否定文です。"},
    {HintKind::VerbPast,                 "ＳとＣをつなぐ動詞は be動詞です。主語の人称と、現在か過去かに注意しましょう。"},
    {HintKind::VerbInReply,              "返事には、質問文と同じ動詞を使います。"},
    {HintKind::VerbGeneral,              "主語Ｓの動作を表す動詞が入ります。主語の人称に注意しましょう。"},
    {HintKind::ComplementCountable,      " は数えられる名詞なので、冠詞が必要です。"},
    {HintKind::ComplementDefinite,       "「その」または「例の」には、定冠詞 the を使います。"},
    {HintKind::ComplementPossessive,     "所有格＋名詞　の語順です。所有格には（不）定冠詞はつきません。"},
    {HintKind::ComplementPlural,         "主語が複数なので、複数名詞にします。"},
    {HintKind::ComplementOrigin,         "出身地を表す形容詞句が入ります。国名には a や the はつきません。"},
    {HintKind::ComplementNotSo,          "not so ＋　形容詞で、「そんなに～ではない。」という意味になります。"},
    {HintKind::ComplementDegree,         "程度を表す副詞＋形容詞　の語順になります。"},
    {HintKind::ComplementAdjective,      "主語Ｓのようすを表す形容詞が入ります。"},
    {HintKind::ComplementNoun,           "補語Ｃになる名詞のかたまりです。冠詞と語順に注意しましょう。"},
    {HintKind::ComplementName,           "人や場所の名前です。名前には a や the はつきません。"},
    {HintKind::Object,                   "目的語Ｏが入ります。代名詞なら目的格にします。"},
    {HintKind::Reply,                    "「はい」か「いいえ」か選びましょう。"},
    {HintKind::PlaceWord,                "場所を表す副詞が入ります。"},
    {HintKind::PlaceCountry,             "国名だけでは副詞になれません。また、国名に定冠詞 the はつきません。"},
    {HintKind::PlacePhrase,              "場所を表す副詞句が入ります。"},
    {HintKind::Modifier,                 "時や場所などを表す副詞が入ります。"},
    {HintKind::TimeWord,                 "時を表す副詞が入ります。"},
    {HintKind::Also,                     "「～も」という意味を表す副詞が入ります。"},
    {HintKind::ConjunctionBut,           "逆接の接続詞が入ります。"},
    {HintKind::ConjunctionAnd,           "「そして」という意味の接続詞が入ります。"},
    {HintKind::ConjunctionOr,            "「または」という意味の接続詞が入ります。"},
    {HintKind::ConjunctionSo,            "「だから」という意味の接続詞が入ります。"},
    {HintKind::ConjunctionBecause,       "理由を表す接続詞が入ります。"},
    {HintKind::Question,                 "疑問文です。"},
    {HintKind::Affirmative,              "肯定文です。"},
    {HintKind::Negative,                 "否定文です。"},
    {HintKind::Exclamation,              "感嘆文です。"},
    {HintKind::Quote,                    "話したことばは \" \" ではさみます。"},
    {HintKind::MidSentence,              "文の途中です。"},
    {HintKind::SentenceEnd,              "文末です。"},
};
// clang-format on

constexpr std::string_view hintText(HintKind kind)
{
    for (const Hint& hint : kHints)
        if (hint.kind == kind)
            return hint.text;
    return {};
}

} // namespace drill::bank
