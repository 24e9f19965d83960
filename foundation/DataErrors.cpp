/*
 * Collects distinct error lines in order of arrival, logging those that come through Report.
 */
#include "foundation/DataErrors.h"

#include <algorithm>

#include "platform/Log.h"

void DataErrors::Report(const std::string& line) {
    // A line already kept by Note counts as a repeat and is not logged here.
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return;
    lines_.push_back(line);
    sky::Log::Error(line);
}

void DataErrors::Note(const std::string& line) {
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
}
