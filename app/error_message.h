#pragma once

#include <exception>
#include <string>

/// The text of the job's error box for a failure: its FailureText with a
/// period appended when the last character comes after "." (a letter, a
/// digit, a colon).
std::u16string ErrorBoxText(std::exception_ptr failure);

/// The period rule alone.
std::u16string WithPeriod(std::u16string text);
