# Each library of the program compiles its files in batches, one translation unit a batch
# (CMake's unity build): the Qt and standard headers a file includes took two thirds of its
# compile time, and a batch parses them once. The files of a batch share one scope, so a
# file whose file-local names meet another's is compiled on its own (ZV_UNITY_ALONE below).
# -DZV_UNITY_BUILD=OFF compiles every file on its own, for a quicker rebuild after editing one.
option(ZV_UNITY_BUILD "Compile the libraries' files in batches" ON)

# The files compiled on their own: what each declares for itself alone (an unnamed namespace,
# static, a macro, a using-directive, a function no header declares) meets a name of another
# file that would share its batch. scripts/check-unity-batches.py names them.
set(ZV_UNITY_ALONE
    app/bookshelf/albumnamesearch.cpp
    app/bookshelf/clsBookShelf.cpp
    app/bookshelf/clsBookShelfBooks.cpp
    app/bookshelf/frmBook.cpp
    app/bookshelf/frmBookShelf.cpp
    app/bookshelf/frmBookShelfBooks.cpp
    app/bookshelf/frmBookShelfDialog.cpp
    app/bookshelf/frmBookShelfDrawing.cpp
    app/bookshelf/frmBookShelfSearch.cpp
    app/bookshelf/frmBookShelfSettings.cpp
    app/bookshelf/frmFileSearch.cpp
    app/bookshelf/picturesearch.cpp
    app/bookshelf/shelffoldersearch.cpp
    app/bookshelf/shelfsettingsrules.cpp
    app/dialogs/frmAbout.cpp
    app/dialogs/frmDrvProperty.cpp
    app/dialogs/frmFileSelectBox.cpp
    app/foundation/derivednames.cpp
    app/foundation/fittedfont.cpp
    app/foundation/folderlisting.cpp
    app/foundation/formatting.cpp
    app/foundation/journal/journalalbums.cpp
    app/foundation/journal/journalaside.cpp
    app/foundation/journal/journalcodec.cpp
    app/foundation/journal/journalcopy.cpp
    app/foundation/journal/journalfolders.cpp
    app/foundation/journal/journalrecords.cpp
    app/foundation/journal/operationjournal.cpp
    app/foundation/madefiles/madedeletion.cpp
    app/foundation/madefiles/maderecord.cpp
    app/foundation/startupvalues.cpp
    app/foundation/versionnumbers.cpp
    app/mainwindow/commands/PictureCommands.cpp
    app/mainwindow/commands/PictureInfoCommand.cpp
    app/mainwindow/commands/TitleEditCommand.cpp
    app/mainwindow/commands/TrapezoidCommand.cpp
    app/mainwindow/commands/TrashRestoreCommand.cpp
    app/mainwindow/commands/filenameclashes.cpp
    app/mainwindow/commands/trashdeleterules.cpp
    app/mainwindow/commands/trashrestorerules.cpp
    app/mainwindow/fileops/AlbumEditLock.cpp
    app/mainwindow/fileops/FolderMoveRepair.cpp
    app/mainwindow/fileops/FolderOperations.cpp
    app/mainwindow/fileops/FolderTransferShell.cpp
    app/mainwindow/fileops/FolderTreeCommands.cpp
    app/mainwindow/fileops/PictureTransfer.cpp
    app/mainwindow/fileops/PictureTransferChecks.cpp
    app/mainwindow/fileops/ResizedAlbumCommand.cpp
    app/mainwindow/fileops/folderopchecks.cpp
    app/mainwindow/fileops/resizedalbumrules.cpp
    app/mainwindow/fileops/resizesizerules.cpp
    app/mainwindow/navigation/AlbumOpening.cpp
    app/mainwindow/navigation/StartupOpen.cpp
    app/mainwindow/navigation/clsListView.cpp
    app/mainwindow/navigation/treeimages.cpp
    app/mainwindow/shell/frmDisplaySet.cpp
    app/mainwindow/shell/frmMainNavigation.cpp
    app/mainwindow/shell/frmMainPictureTransfer.cpp
    app/mainwindow/shell/frmMainShellCommands.cpp
    app/mainwindow/shell/frmMainload.cpp
    app/mainwindow/shell/frmSystemSetting.cpp
    app/mainwindow/shell/versioncheck.cpp
    app/mainwindow/state/mainsettings.cpp
    app/mainwindow/thumbnails/dragcopymaker.cpp
    app/mainwindow/thumbnails/dragcopyplan.cpp
    app/mainwindow/thumbnails/thumbcanvas.cpp
    app/mainwindow/thumbnails/thumbgesture.cpp
    app/mainwindow/thumbnails/thumbnailpane.cpp
    app/mainwindow/thumbnails/thumbscroll.cpp
    app/picturetools/camera/frmCameraConditionTable.cpp
    app/picturetools/info/frmChangeOrder.cpp
    app/picturetools/info/frmPicsTable.cpp
    app/picturetools/info/frmPicsTableCells.cpp
    app/picturetools/info/frmTakeDateShift.cpp
    app/picturetools/info/picstablerules.cpp
    app/picturetools/trapezoid/frmMakeTrapeComp.cpp
    app/picturetools/trapezoid/frmMakeTrapeCompCanvas.cpp
    app/picturetools/trapezoid/trapezoidbands.cpp
    app/printing/makerwindow.cpp
    app/printing/pagemaker/frmPageMakerGrids.cpp
    app/printing/pagemaker/frmPageMakerPreview.cpp
    app/printing/pagemaker/pagedraw.cpp
    app/printing/pagemaker/pagegeometry.cpp
    app/printing/pagemaker/pagemakerfiles.cpp
    app/printing/pagemaker/pagemakertexts.cpp
    app/printing/pagemaker/textarea.cpp
    app/printing/photocell.cpp
    app/printing/printmaker/previewhit.cpp
    app/printing/printmaker/printlayout.cpp
    app/printing/printmaker/printpagedraw.cpp
    app/printing/printmaker/printrun.cpp
    app/web/exhibition/builder/exhibitionsitebuilder.cpp
    app/web/exhibition/builder/framecomposer.cpp
    app/web/exhibition/builder/pageexpansion.cpp
    app/web/exhibition/builder/pagevalues.cpp
    app/web/exhibition/builder/siteimages.cpp
    app/web/exhibition/builder/sitepages.cpp
    app/web/exhibition/builder/siteresources.cpp
    app/web/exhibition/editor/frmFrameSelect.cpp
    app/web/exhibition/editor/frmPDSLogo.cpp
    app/web/exhibition/editor/frmPDSTestPicture.cpp
    app/web/exhibition/editor/frmVIZarado.cpp
    app/web/exhibition/editor/frmVIZaradoFrames.cpp
    app/web/exhibition/editor/frmVIZaradoPages.cpp
    app/web/exhibition/editor/previewrules.cpp
    app/web/exhibition/editor/vizaradologic.cpp
    app/web/htmlmaker/frmHtmlPageMaker.cpp
    app/web/htmlmaker/frmHtmlPageMakerCreate.cpp
    app/web/htmlmaker/frmHtmlPageMakerPanels.cpp
    app/web/htmlmaker/frmHtmlPageMakerSettings.cpp
    app/web/htmlmaker/frmHtmlPageMakerTable.cpp
    app/web/htmlmaker/frmTextAreaEdit.cpp
    app/web/htmlmaker/htmlcreate.cpp
    app/web/htmlmaker/htmlrecords.cpp
    app/web/htmlmaker/htmlreedit.cpp
    control/album/albumclose.cpp
    control/album/albumfolderprobe.cpp
    control/album/albumopener.cpp
    control/album/albumsync.cpp
    control/album/autosave.cpp
    control/album/controlalbumservices.cpp
    control/album/openmessages.cpp
    control/album/paralleljobs.cpp
    control/album/stockinfomover.cpp
    control/album/volumerelabel.cpp
    control/base/derivedfiles.cpp
    control/base/filetime.cpp
    control/base/oldinfofiles.cpp
    control/pictures/correctedcopy.cpp
    control/pictures/pictureadd.cpp
    control/stock/shellops.cpp
    platform/controls/choiceservice.cpp
    platform/exif/exifdatewriter.cpp
    platform/exif/shootingdate.cpp
    platform/fs/attributes.cpp
    platform/fs/dirlookup.cpp
    platform/fs/entryhelpers.cpp
    platform/fs/fileops.cpp
    platform/fs/safewrite.cpp
    platform/fs/treeops.cpp
    platform/fs/treewalk.cpp
    platform/grid/flexgrid.cpp
    platform/imaging/bmpreduced.cpp
    platform/imaging/bmprunlength.cpp
    platform/imaging/bmpwriter.cpp
    platform/imaging/gifreduced.cpp
    platform/imaging/gifwriter.cpp
    platform/imaging/imagedraw.cpp
    platform/imaging/imagefile.cpp
    platform/imaging/imageops.cpp
    platform/imaging/imageregion.cpp
    platform/imaging/imagingcomponent.cpp
    platform/imaging/jpeg/jpegcoefficientrect.cpp
    platform/imaging/jpeg/jpegprogressivebands.cpp
    platform/imaging/jpeg/jpegprogressiveregion.cpp
    platform/imaging/jpeg/jpegscans.cpp
    platform/imaging/pngheader.cpp
    platform/imaging/pngreduced.cpp
    platform/imaging/rowregion.cpp
    platform/imaging/tiffheader.cpp
    platform/imaging/tiffreduced.cpp
    platform/imaging/wmfreader.cpp
    platform/picturebox/picturecanvas.cpp
    platform/printing/printbackend.cpp
    platform/printing/printtable.cpp)

# The library targets defined in <dir> and below it.
function(zv_collect_libraries dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(found)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
            list(APPEND found ${target})
        endif()
    endforeach()
    foreach(subdir ${subdirs})
        zv_collect_libraries(${subdir} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zv_unity_build)
    if(NOT ZV_UNITY_BUILD)
        return()
    endif()
    foreach(dir ${ARGN})
        zv_collect_libraries(${CMAKE_SOURCE_DIR}/${dir} libraries)
        foreach(library ${libraries})
            set_target_properties(${library} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
            get_target_property(sources ${library} SOURCES)
            get_target_property(sourceDir ${library} SOURCE_DIR)
            foreach(source ${sources})
                get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${sourceDir})
                file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${absolute})
                if(path IN_LIST ZV_UNITY_ALONE)
                    set_source_files_properties(${absolute} TARGET_DIRECTORY ${library} PROPERTIES
                                                SKIP_UNITY_BUILD_INCLUSION ON)
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()
