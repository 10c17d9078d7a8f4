#pragma once
// Sort keys for the sort types that need them; each does nothing on an empty
// list.

class TImageInfoList;

void LoadCustomSortingData(TImageInfoList &aList);
void LoadExifSortingData(TImageInfoList &aList);
void LoadIPTCSortingData(TImageInfoList &aList);
void LoadJPEGCommentSortingData(TImageInfoList &aList);
