/*
 * Stands in for an interactive host, so editing code can run in a test with nobody at the screen.
 * A test fills the scripts, runs the code, then reads the records. Questions and password prompts
 * each use up their own queue from the front, while modifiers, clipboard and printable area keep
 * their value until the test changes them. The records add up over the host's life, so a test
 * reusing one compares differences or clears them.
 */
#pragma once
// A design host for editing tests: it records every message, question and
// password prompt, answers from scripts (No / Cancel when a script runs out)
// and counts repaints, modifications and frame events.

#include "engine/model/designhost.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace testsupport {

class FakeDesignHost : public DesignHost {
public:
    struct Message {
        QString text;
        bool error = false;
    };
    struct Question {
        QString caption;
        QString text;
        QuestionButtons buttons = QuestionButtons::YesNo;
    };

    // ---- scripts
    std::deque<bool> answers;                   // Yes/OK true, in asking order
    std::deque<std::optional<QString>> passwords;  // nullopt: the prompt is cancelled
    KeyModifiers modifiers;
    QString clipboard;
    RECT printable{};

    // ---- records
    std::vector<Message> messages;
    std::vector<Question> questions;
    std::vector<QString> passwordCaptions;
    std::vector<int> frameEvents;
    int repaints = 0;
    int objectRepaints = 0;
    int modified = 0;
    bool captured = false;

    // Both partial repaints share one counter and drop their arguments: a test sees how many were
    // asked for, not where.
    void InvalidateObjectArea(CDrawObj *) override { ++objectRepaints; }
    void InvalidateFormRect(const RECT &, int) override { ++objectRepaints; }
    void InvalidateAll() override { ++repaints; }
    void SetModified() override { ++modified; }
    void ShowMessage(const QString &text) override { messages.push_back({text, false}); }
    void ShowErrorMessage(const QString &text) override { messages.push_back({text, true}); }
    void NotifyFrame(int code) override { frameEvents.push_back(code); }
    bool AskQuestion(const QString &caption, const QString &text,
                     QuestionButtons buttons) override
    {
        // Recorded before the script is consulted, so unscripted questions count too: with one
        // true in answers, two calls return true then false and leave two entries.
        questions.push_back({caption, text, buttons});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool AskPassword(const QString &caption, QString *typed) override
    {
        passwordCaptions.push_back(caption);
        // Cancelling leaves *typed untouched. A nullopt is used up: given nullopt then "abc", the
        // first call returns false and the second delivers "abc".
        if (passwords.empty() || !passwords.front()) {
            if (!passwords.empty())
                passwords.pop_front();
            return false;
        }
        *typed = *passwords.front();
        passwords.pop_front();
        return true;
    }
    KeyModifiers Modifiers() const override { return modifiers; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HasMouseCapture() const override { return captured; }
    QString ClipboardText() const override { return clipboard; }
    RECT PrintableArea() const override { return printable; }

    // The texts of the messages shown, in order.
    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const Message &m : messages)
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace testsupport
