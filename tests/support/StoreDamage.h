// Damage done to a closed preferences store file, the way a failing disk or a stray write
// would: for tests of what the game and the tool still read back.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The pages (numbered from 1) that hold the store's rows, in file order.
std::vector<int> RowPages(const std::string& path);

// Makes a page unreadable: its header no longer says what kind of page it is.
void BreakPage(const std::string& path, int page);

// Misstates a page's count of free fragments: a consistency check complains, but every row
// on the page still reads.
void MiscountFragments(const std::string& path, int page);

// Runs sql on the store and leaves what it wrote in the file's write-ahead journal, as a
// game killed before its journal was folded back in does.
void WriteIntoJournal(const std::string& path, const std::string& sql);

// Copies the store as a writer cut off in the middle of a large change leaves it: part of the
// change in the file, the rest of it only undone by the rollback journal beside it. The
// store's own file is left as it was.
void CopyCutOffMidChange(const std::string& path, const std::string& copy);

}  // namespace testing_support
