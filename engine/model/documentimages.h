#pragma once
// The image services of a form document: its image list decoded into slots
// and the folders its images are looked up in.

#include "engine/image/imagepath.h"

class FormDocument;

// Decodes the document's image list (ids and file names, m_nImageCount of them)
// from its image folder into the document's slots, replacing earlier ones. An
// entry whose file does not load stays empty. Returns the entries that loaded.
int LoadImageList(FormDocument &doc);

// The image folders of the document (the second one while the run-time folder
// switch is set; relative folders and an empty one taken from the form's folder).
imagepath::ImageFolders ImageFoldersOf(const FormDocument &doc);

// Where the document's template picture may come from: its folders as above,
// every local name confined to the form's folder by real path, no URLs.
imagepath::ImageFolders TemplateFoldersOf(const FormDocument &doc);
