// The engine and the course as the page sees them. Every screen the page shows is built from the
// objects these functions return; every verdict, message, hint, model answer and move comes from
// the engine through them. Positions stay in twips and colours in COLORREF: the page maps them.
// The course file reader is a module of its own (reader_bindings.cpp): this one lays out the
// chapters it reads.

#include "content/course.h"
#include "chapter_words.h"
#include "result_values.h"
#include "values.h"
#include "course_file/result_line.h"
#include "course_file/suspended_play.h"
#include "engine/accessible_text.h"
#include "engine/exercise_state.h"
#include "engine/play_record.h"
#include "engine/screen_flow.h"

#include <array>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using emscripten::val;

using drill::web::arrayOf;
using drill::web::str;

val rectOf(const drill::Rect& rect)
{
    val object = val::object();
    object.set("x", rect.x);
    object.set("y", rect.y);
    object.set("width", rect.width);
    object.set("height", rect.height);
    return object;
}

val buttonOf(const drill::Button& button)
{
    val object = rectOf(button.rect);
    object.set("background", button.background);
    return object;
}

val spokenOf(const drill::AccessibleText& spoken)
{
    val object = val::object();
    object.set("name", spoken.name);
    object.set("description", spoken.description);
    return object;
}

constexpr std::array<std::string_view, 5> kTriggerNames = {"Start", "Back", "Next", "CloseMenu", "AboutMenu"};

std::string_view triggerName(drill::Trigger trigger)
{
    return kTriggerNames.at(static_cast<std::size_t>(trigger));
}

drill::Trigger triggerNamed(const std::string& name)
{
    for (std::size_t i = 0; i < kTriggerNames.size(); ++i)
        if (kTriggerNames[i] == name)
            return static_cast<drill::Trigger>(i);
    return drill::Trigger::Start;
}

// A navigation button of an exercise; 正解 moves nowhere and has no trigger.
val navigationButtonOf(const drill::ExerciseButtonText& texts, const drill::Button& design,
    std::optional<drill::Trigger> trigger = std::nullopt)
{
    val object = buttonOf(design);
    object.set("name", str(texts.name));
    object.set("caption", str(texts.caption));
    object.set("description", str(texts.description));
    object.set("trigger", trigger ? str(triggerName(*trigger)) : val::null());
    return object;
}

val exerciseOf(const drill::Exercise& exercise, drill::ScreenId screen)
{
    val object = val::object();
    object.set("number", exercise.number);
    object.set("screen", static_cast<int>(screen));
    object.set("caption", str(exercise.caption));
    object.set("closeBoxName", drill::closeBoxName(exercise.caption));
    object.set("clientWidth", exercise.clientWidth);
    object.set("clientHeight", exercise.clientHeight);
    object.set("background", exercise.background);

    val prompt = val::object();
    prompt.set("name", "Label1");
    prompt.set("text", str(exercise.prompt.text));
    prompt.set("x", exercise.prompt.placement.x);
    prompt.set("y", exercise.prompt.placement.y);
    prompt.set("background", exercise.prompt.placement.background);
    prompt.set("description", str(drill::kPromptDescription));
    object.set("prompt", prompt);

    int index = 0;
    std::size_t rowIndex = 0;
    object.set("rows", arrayOf(exercise.rows, [&](const drill::SentenceRow& row) {
        val rowObject = val::object();
        rowObject.set("boxes", arrayOf(row.boxes, [&](const drill::Box& box) {
            val boxObject = val::object();
            boxObject.set("index", index++);
            boxObject.set("role", str(drill::roleCaption(box.role)));
            boxObject.set("title", str(drill::roleTitle(box.role)));
            boxObject.set("buttonName", str(box.buttonName));
            boxObject.set("listName", str(box.listName));
            boxObject.set("hintName", str(box.hintName));
            boxObject.set("hintCaption", str(box.hintCaption));
            boxObject.set("candidates", arrayOf(box.candidates, str));
            boxObject.set("button", buttonOf(box.button));
            val list = val::object();
            list.set("x", box.list.x);
            list.set("y", box.list.y);
            list.set("width", box.list.width);
            boxObject.set("list", list);
            boxObject.set("hintButton", buttonOf(box.hintButton));
            boxObject.set("spokenList", spokenOf(drill::describeList(exercise, box)));
            boxObject.set("spokenButton", spokenOf(drill::describeRoleButton(exercise, box)));
            boxObject.set("spokenHint", spokenOf(drill::describeHintButton(exercise, box)));
            return boxObject;
        }));
        val line = val::object();
        line.set("name", str(row.messageLine.name));
        line.set("x", row.messageLine.placement.x);
        line.set("y", row.messageLine.placement.y);
        line.set("background", row.messageLine.placement.background);
        line.set("description", drill::messageLineDescription(exercise, rowIndex++));
        rowObject.set("messageLine", line);
        return rowObject;
    }));

    // In tab order: 正解, 次へ, もどる.
    val buttons = val::array();
    buttons.call<void>("push", navigationButtonOf(drill::kAnswerButton, exercise.answer));
    val next = navigationButtonOf(drill::kNextButton, exercise.next, drill::Trigger::Next);
    next.set("isDefault", exercise.nextIsDefault);
    buttons.call<void>("push", next);
    buttons.call<void>("push", navigationButtonOf(drill::kBackButton, exercise.back, drill::Trigger::Back));
    object.set("buttons", buttons);
    return object;
}

val labelOf(const drill::DesignedLabel& label)
{
    val object = rectOf(label.rect);
    object.set("name", str(label.name));
    object.set("text", str(label.text));
    object.set("language", str(drill::textLanguage(label.text)));
    object.set("pointSize", label.pointSize);
    object.set("italic", label.italic);
    object.set("textColor", label.textColor);
    object.set("background", label.background ? val(*label.background) : val::null());
    return object;
}

val designOf(const drill::ScreenDesign& design)
{
    val object = val::object();
    object.set("screen", static_cast<int>(design.screen));
    object.set("caption", str(design.caption));
    object.set("closeBoxName", drill::closeBoxName(design.caption));
    object.set("text", drill::screenText(design));
    object.set("closesWithEscape", drill::closesWithEscape(design));
    object.set("clientWidth", design.clientWidth);
    object.set("clientHeight", design.clientHeight);
    object.set("background", design.background);
    object.set("menu", arrayOf(design.menu, [](const drill::DesignedMenuItem& item) {
        val itemObject = val::object();
        itemObject.set("name", str(item.name));
        itemObject.set("caption", str(item.caption));
        itemObject.set("trigger", str(triggerName(item.trigger)));
        return itemObject;
    }));
    object.set("labels", arrayOf(design.labels, labelOf));
    object.set("buttons", arrayOf(design.buttons, [](const drill::DesignedButton& button) {
        val buttonObject = buttonOf(button.design);
        buttonObject.set("name", str(button.name));
        buttonObject.set("caption", str(button.caption));
        buttonObject.set("pointSize", button.pointSize);
        buttonObject.set("trigger", str(triggerName(button.trigger)));
        buttonObject.set("isDefault", button.isDefault);
        buttonObject.set("description", str(button.description));
        return buttonObject;
    }));
    object.set("pictures", arrayOf(design.pictures, [](const drill::DesignedPicture& picture) {
        val pictureObject = rectOf(picture.rect);
        pictureObject.set("name", str(picture.name));
        pictureObject.set("file", str(picture.file));
        pictureObject.set("own", picture.own);
        return pictureObject;
    }));
    return object;
}

val actionsOf(const drill::ScreenActions& actions)
{
    return arrayOf(actions, [](const drill::ScreenAction& action) {
        static constexpr std::array<std::string_view, 3> kKinds = {"Open", "BringToFront", "Close"};
        val object = val::object();
        object.set("kind", str(kKinds.at(static_cast<std::size_t>(action.kind))));
        object.set("screen", static_cast<int>(action.screen));
        return object;
    });
}

// The screen flow with screens as numbers (Start 0, exercise n is n, …) and triggers by name.
class Flow {
public:
    explicit Flow(int exerciseCount)
        : m_flow(exerciseCount)
    { }
    // A round of exercises played again (ScreenFlow::round) when `round` is true.
    Flow(int exerciseCount, bool round)
        : m_flow(round ? drill::ScreenFlow::round(exerciseCount) : drill::ScreenFlow(exerciseCount))
    { }
    bool moves(int from, const std::string& trigger) const
    {
        return m_flow.moves(static_cast<drill::ScreenId>(from), triggerNamed(trigger));
    }

    val start() const { return actionsOf(m_flow.start()); }
    val navigate(int from, const std::string& trigger) const
    {
        return actionsOf(m_flow.navigate(static_cast<drill::ScreenId>(from), triggerNamed(trigger)));
    }
    void opened(int screen) { m_flow.opened(static_cast<drill::ScreenId>(screen)); }
    void closed(int screen) { m_flow.closed(static_cast<drill::ScreenId>(screen)); }
    bool isOpen(int screen) const { return m_flow.isOpen(static_cast<drill::ScreenId>(screen)); }
    int openCount() const { return m_flow.openCount(); }
    bool shouldQuit() const { return m_flow.shouldQuit(); }

private:
    drill::ScreenFlow m_flow;
};

// Whether a score read back from this browser's storage, values of any type, can be a play's.
bool isSoundScore(val right, val boxes)
{
    return right.isNumber() && boxes.isNumber() && drill::isSoundScore(right.as<double>(), boxes.as<double>());
}

// The chapter the page plays: the built-in one, or one read from a course file, whose storage it
// shares, so that what the page holds of it stays valid as long as the page holds it; or some of
// the exercises of either, played again. Its ID names it in the learner's results.
class PlayedChapter {
public:
    static PlayedChapter builtIn()
    {
        return PlayedChapter(&drill::builtInChapter(), std::nullopt, drill::builtInChapterId());
    }
    PlayedChapter(drill::LaidOutChapter read, std::string id)
        : m_read(std::move(read))
        , m_chapter(&m_read->chapter())
        , m_id(std::move(id))
    { }

    const drill::Chapter& chapter() const { return *m_chapter; }
    int exerciseCount() const { return m_chapter->exerciseCount(); }
    // Its screen is its place in this chapter, its form name that of its own number: an exercise
    // played again is the same window as before.
    val exercise(int number) const
    {
        const drill::Exercise& exercise = m_chapter->exercise(number);
        val object = exerciseOf(exercise, drill::exerciseScreen(number, exerciseCount()));
        object.set("formName", str(drill::formName(drill::exerciseScreen(exercise.number, drill::kMaxExerciseCount))));
        return object;
    }
    val screenDesign(int screen) const
    {
        return designOf(drill::screenDesign(*m_chapter, static_cast<drill::ScreenId>(screen)));
    }
    std::string title() const { return std::string(m_chapter->start.caption); }
    std::string id() const { return m_id; }
    // The keys its result may be kept under in this browser, the one to keep it under first.
    val keptIds() const
    {
        return arrayOf(drill::keptIdsOf(m_id), [](const std::string& id) { return val(id); });
    }
    // Whether a score kept in this browser for this chapter can be one of its plays.
    bool isOwnScore(val right, val boxes) const
    {
        std::size_t count = 0;
        for (const drill::Exercise* exercise : m_chapter->exercises)
            count += exercise->boxCount();
        return isSoundScore(right, boxes) && boxes.as<double>() == static_cast<double>(count);
    }

    // The exercises of these numbers (from 1, in the order given), with the same start screen.
    PlayedChapter only(val numbers) const
    {
        auto part = std::make_shared<Part>();
        for (const int number : emscripten::vecFromJSArray<int>(numbers))
            part->exercises.push_back(&m_chapter->exercise(number));
        part->chapter = {m_chapter->start, part->exercises, m_chapter->closing};
        PlayedChapter played(&part->chapter, m_read, m_id);
        played.m_part = std::move(part);
        return played;
    }

private:
    struct Part {
        std::vector<const drill::Exercise*> exercises;
        drill::Chapter chapter;
    };

    PlayedChapter(const drill::Chapter* chapter, std::optional<drill::LaidOutChapter> read, std::string id)
        : m_read(std::move(read))
        , m_chapter(chapter)
        , m_id(std::move(id))
    { }

    std::optional<drill::LaidOutChapter> m_read;
    std::shared_ptr<const Part> m_part;
    const drill::Chapter* m_chapter;
    std::string m_id;
};

PlayedChapter builtInChapter()
{
    return PlayedChapter::builtIn();
}

// Lays out the words of a chapter that the reader's module has checked (chapter_words.h) with
// the page's own text measure, a function (text, pointSize) → width in twips. The ID is the one
// the reader gave for the file's text.
PlayedChapter layOutChapter(const std::string& words, val measure, const std::string& id)
{
    // Each call into the page costs more than the layout itself, and a chapter is laid out again
    // after every change, most of its lines (its phrases, each model answer padded space by space)
    // the same as the last time: each is measured once, for as long as the page gives the same
    // measure.
    static val keptFor = val::undefined();
    static std::unordered_map<std::string, int> widths; // by the point size's bytes and the line
    if (!keptFor.strictlyEquals(measure) || widths.size() > 100'000) {
        keptFor = measure;
        widths.clear();
    }
    const drill::TextMeasure measured = [&measure](std::string_view line, double pointSize) {
        std::string key(reinterpret_cast<const char*>(&pointSize), sizeof pointSize);
        key += line;
        const auto [at, added] = widths.try_emplace(std::move(key), 0);
        if (added)
            at->second = measure(std::string(line), pointSize).as<int>();
        return at->second;
    };
    return PlayedChapter(drill::layOutChapter(drill::web::chapterText(words), measured), id);
}

// The record of one play of a chapter (engine/play_record.h), fed by the exercise states made
// with it and by the page's reports of every window, with Date.now().
class Record {
public:
    explicit Record(const PlayedChapter& chapter)
        : m_chapter(chapter)
        , m_record(m_chapter.chapter())
    { }

    drill::ExerciseRecord& exercise(int number) { return m_record.exercise(number); }
    void opened(int screen, double now) { m_record.opened(static_cast<drill::ScreenId>(screen), ms(now)); }
    void closed(int screen, double now) { m_record.closed(static_cast<drill::ScreenId>(screen), ms(now)); }
    val result() const { return drill::web::recordValue(m_record); }
    std::string summary() const { return m_record.summary(); }
    val toPlayAgain() const { return arrayOf(m_record.toPlayAgain(), [](int n) { return val(n); }); }
    // The line to hand in, at the learner's local time {year, month, day, hour, minute}.
    std::string resultLine(const std::string& name, val time) const
    {
        return drill::writeResultLine({name, m_chapter.title(), m_chapter.id(), drill::web::localTimeOf(time),
            drill::marksOf(m_record)});
    }

    // What a learning platform keeps of the play for her return, with the exercise she is in (0
    // on the start screen): a line of course_file/suspended_play.h.
    std::string kept(int at) const { return drill::writeSuspendedPlay(m_chapter.id(), m_record.kept(at)); }
    // Takes on what a platform kept of an earlier session of the attempt, before the play begins:
    // {at, finished}, the record restored unless she had finished; null, the record untouched,
    // for anything that is not this chapter's play as this version keeps it.
    val resume(val text)
    {
        if (!text.isString())
            return val::null();
        const std::optional<drill::KeptPlay> kept = drill::readSuspendedPlay(text.as<std::string>(), m_chapter.id());
        if (!kept || !m_record.fits(*kept) || (!kept->finished && !m_record.restore(*kept)))
            return val::null();
        val place = val::object();
        place.set("at", kept->at);
        place.set("finished", kept->finished);
        return place;
    }

private:
    static drill::Milliseconds ms(double now) { return static_cast<drill::Milliseconds>(now); }

    PlayedChapter m_chapter; // keeps a read chapter's storage while the record lives
    drill::PlayRecord m_record;
};
// The live state of one open exercise; boxes by their index in reading order.
class Session {
public:
    Session(const PlayedChapter& chapter, int number)
        : m_chapter(chapter)
        , m_exercise(&m_chapter.chapter().exercise(number))
        , m_state(*m_exercise)
    { }
    // A state that reports what the learner does to the play's record.
    Session(const PlayedChapter& chapter, int number, Record& record)
        : m_chapter(chapter)
        , m_exercise(&m_chapter.chapter().exercise(number))
        , m_state(*m_exercise, record.exercise(number))
    { }

    void choose(int box, int position)
    {
        if (position >= 0)
            m_state.choose(boxAt(box), static_cast<std::size_t>(position));
    }
    std::string chosenText(int box) const { return std::string(m_state.chosenText(boxAt(box))); }
    // With the time (Date.now(), as the windows are reported), the record times the box's first answer.
    val check(int box) const { return checkAt(box, std::nullopt); }
    val checkNow(int box, double now) const { return checkAt(box, static_cast<drill::Milliseconds>(now)); }
    val checkAt(int box, std::optional<drill::Milliseconds> now) const
    {
        static constexpr std::array<std::string_view, 3> kVerdicts = {"Correct", "Wrong", "NothingChosen"};
        const drill::CheckResult result = m_state.check(boxAt(box), now);
        val object = val::object();
        object.set("verdict", str(kVerdicts.at(static_cast<std::size_t>(result.verdict))));
        object.set("text", str(result.feedback.text));
        object.set("icon", static_cast<int>(result.feedback.icon));
        object.set("title", str(result.feedback.title));
        return object;
    }
    void showHint(int box) { m_state.showHint(boxAt(box)); }
    void showModelAnswer() { m_state.showModelAnswer(); }
    std::string messageLineText(int row) const
    {
        return std::string(m_state.messageLineText(static_cast<std::size_t>(row)));
    }
    std::string modelAnswerPhrase(int box) const { return std::string(m_state.modelAnswerPhrase(boxAt(box))); }
    // What the page's English voice reads: the model answer, and her sentence so far.
    std::string spokenModelAnswer() const { return drill::spokenModelAnswer(*m_exercise); }
    std::string spokenSentence() const { return m_state.spokenSentence(); }

private:
    const drill::Box& boxAt(int index) const { return m_exercise->boxAt(static_cast<std::size_t>(index)); }

    PlayedChapter m_chapter; // keeps a read chapter's storage while its exercise is open
    const drill::Exercise* m_exercise;
    drill::ExerciseState m_state;
};

int exerciseNumber(int screen)
{
    return drill::exerciseNumber(static_cast<drill::ScreenId>(screen));
}

val formName(int screen)
{
    return str(drill::formName(static_cast<drill::ScreenId>(screen)));
}


int closingScreen()
{
    return static_cast<int>(drill::ScreenId::Closing);
}

int exerciseScreenOf(int number, int exerciseCount)
{
    return static_cast<int>(drill::exerciseScreen(number, exerciseCount));
}

// The colour of the role a course file names ("S", …, "CJ") as a course file writes a colour,
// "#RRGGBB"; an empty string for a name that is no role.
std::string roleColour(const std::string& caption)
{
    for (const drill::BoxRole role : {drill::BoxRole::S, drill::BoxRole::V, drill::BoxRole::C, drill::BoxRole::M,
             drill::BoxRole::P, drill::BoxRole::CJ, drill::BoxRole::O}) {
        if (drill::roleCaption(role) != caption)
            continue;
        const drill::ColorRef colour = drill::roleColour(role);
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::string text = "#";
        for (const int shift : {0, 8, 16}) // 0x00BBGGRR: red first
            text += {kDigits[(colour >> (shift + 4)) & 0xF], kDigits[(colour >> shift) & 0xF]};
        return text;
    }
    return {};
}

} // namespace

// The language of a text, for the page's lang marks: "en" or "ja".
std::string textLanguageOf(const std::string& text)
{
    return std::string(drill::textLanguage(text));
}

EMSCRIPTEN_BINDINGS(drill)
{
    using namespace emscripten;
    function("builtInChapter", &builtInChapter);
    function("layOutChapter", &layOutChapter);
    function("exerciseNumber", &exerciseNumber);
    function("formName", &formName);
    function("textLanguage", &textLanguageOf);
    function("exerciseScreen", &exerciseScreenOf);
    function("closingScreen", &closingScreen);
    function("roleColour", &roleColour);
    class_<PlayedChapter>("Chapter")
        .function("exerciseCount", &PlayedChapter::exerciseCount)
        .function("exercise", &PlayedChapter::exercise)
        .function("screenDesign", &PlayedChapter::screenDesign)
        .function("title", &PlayedChapter::title)
        .function("id", &PlayedChapter::id)
        .function("keptIds", &PlayedChapter::keptIds)
        .function("isOwnScore", &PlayedChapter::isOwnScore)
        .function("only", &PlayedChapter::only);
    class_<Record>("PlayRecord")
        .constructor<const PlayedChapter&>()
        .function("opened", &Record::opened)
        .function("closed", &Record::closed)
        .function("result", &Record::result)
        .function("summary", &Record::summary)
        .function("toPlayAgain", &Record::toPlayAgain)
        .function("resultLine", &Record::resultLine)
        .function("kept", &Record::kept)
        .function("resume", &Record::resume);
    function("readResultLine", &drill::web::readResultLineValue);
    function("isSoundScore", &isSoundScore);
    class_<Flow>("ScreenFlow")
        .constructor<int>()
        .constructor<int, bool>()
        .function("start", &Flow::start)
        .function("moves", &Flow::moves)
        .function("navigate", &Flow::navigate)
        .function("opened", &Flow::opened)
        .function("closed", &Flow::closed)
        .function("isOpen", &Flow::isOpen)
        .function("openCount", &Flow::openCount)
        .function("shouldQuit", &Flow::shouldQuit);
    class_<Session>("ExerciseState")
        .constructor<const PlayedChapter&, int>()
        .constructor<const PlayedChapter&, int, Record&>()
        .function("choose", &Session::choose)
        .function("chosenText", &Session::chosenText)
        .function("check", &Session::check)
        .function("check", &Session::checkNow)
        .function("showHint", &Session::showHint)
        .function("showModelAnswer", &Session::showModelAnswer)
        .function("messageLineText", &Session::messageLineText)
        .function("modelAnswerPhrase", &Session::modelAnswerPhrase)
        .function("spokenModelAnswer", &Session::spokenModelAnswer)
        .function("spokenSentence", &Session::spokenSentence);
}
