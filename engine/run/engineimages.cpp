/*
 * Forwards calls made with an engine pointer to the image list, cache and slots kept in the
 * engine's document. Drawing goes through a context built from them.
 */
#include "engine/run/engineimages.h"

#include "engine/run/showctrl.h"
#include "engine/model/documentimages.h"

int LoadImageList(CShowCtrl *engine)
{
    return LoadImageList(engine->m_doc);
}

void ClearImageCache(CShowCtrl *engine)
{
    engine->m_doc.imageList.m_images.cache.ClearImageCache();
}

ImageDrawContext ImageContextOf(CShowCtrl *engine)
{
    ImageDrawContext context;
    // Cache and list are pointers into the document, so the context must not outlive it.
    context.cache = &engine->m_doc.imageList.m_images.cache;
    context.imageList = &engine->m_doc.imageList.m_images.list;
    context.folders = ImageFoldersOf(engine->m_doc);
    context.currentPage = engine->m_nCurrentPage;
    context.designCanvas = engine->m_bDesignDisplay != 0;
    return context;
}

int DrawImage(CFDC *dc, CShowCtrl *engine, const QString &name, RECT *rect, int sizeMode,
              int measureOnly)
{
    return DrawImage(dc, ImageContextOf(engine), name, rect, sizeMode, measureOnly != 0);
}
