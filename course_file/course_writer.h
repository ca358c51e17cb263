#pragma once

// Writes a chapter as a course file, the way the README documents it, and says which field of
// the file each of the reader's faults belongs to: what a chapter editor needs to keep a form and
// the file's text as one. Plain C++ like the reader; the writer's text read back gives the same
// chapter.

#include "course_file/course_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// A chapter as a form holds it: every field as the teacher typed it, right or not yet. An empty
// role or colour is a key left out; a row other than 1 and next_is_default true are written.
struct BoxForm {
    std::string role; // "S", "V", … as the file names it
    std::string answer;
    std::vector<std::string> choices;
    std::string hint;
    int row = 1;
    std::string colour; // "#RRGGBB", or empty

    bool operator==(const BoxForm&) const = default;
};

struct ExerciseForm {
    std::string prompt;
    bool nextIsDefault = false;
    std::vector<BoxForm> boxes;

    bool operator==(const ExerciseForm&) const = default;
};

struct CourseForm {
    std::vector<std::string> heading; // the comment lines a file starts with, each from its "#"
    std::string title;
    std::vector<std::string> chart;
    std::vector<ExerciseForm> exercises;
    // The chapter's own closing screen, written as [closing] when either is not empty.
    std::vector<std::string> closingMessage;
    std::string closingPicture;

    bool operator==(const CourseForm&) const = default;
};

CourseForm formOf(const ChapterText& text);

// A file's bytes as a form, faults and all: a file that is UTF-8 TOML gives the form of what it
// holds, each value as it is written whatever the reader says of it (a faultless file gives
// formOf its chapter), with the reader's faults beside it; any other gives its faults alone.
struct FormReading {
    std::vector<CourseError> errors;
    std::optional<CourseForm> form;
};

FormReading readForm(std::string_view bytes);

// A field of the file: an exercise and a box by index from 0 (-1: none) and a key. A key left
// empty is the block itself: the chapter, an [[exercise]] or an [[exercise.box]].
struct FieldPlace {
    int exercise = -1;
    int box = -1;
    std::string key;

    bool operator==(const FieldPlace&) const = default;
};

struct WrittenCourse {
    std::string text;
    std::vector<FieldPlace> lines; // what line n + 1 of the text holds
};

WrittenCourse writeCourse(const CourseForm& form);

// A fault of the written text at the field it belongs to. A fault of a block as a whole (too many
// boxes in a row, a row too wide, no box) belongs to its exercise, with an empty key.
struct PlacedError {
    FieldPlace field;
    CourseError error;
};

std::vector<PlacedError> placedErrors(const WrittenCourse& written, const std::vector<CourseError>& errors);

// Advice that is not a fault: a field that makes a weak exercise, or one that is likely to be a
// slip (a phrase twice, full-width letters in English, a choice that will not fit beside others).
struct FormNote {
    FieldPlace field;
    std::string japanese;
    std::string_view kind = {}; // "full-width": the front end may offer to make it half-width
};

std::vector<FormNote> formNotes(const CourseForm& form);

// What a file's comments become when it is read into a form and written again: the lines it
// starts with stay (CourseForm::heading), any other comment is lost.
struct FileComments {
    std::vector<std::string> heading;
    bool othersLost = false;
};

FileComments commentsOf(std::string_view text);

} // namespace drill
