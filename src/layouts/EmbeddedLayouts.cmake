# Compiles the layout documents, the layout strings table and the "ui" atlas into the
# app: each becomes a generated source of lumo_app (included by src/CMakeLists.txt).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(_layoutDir ${CMAKE_CURRENT_LIST_DIR})
set(_embeddedDir ${PROJECT_SOURCE_DIR}/src/assets/embedded)
set(_generatedDir ${CMAKE_CURRENT_BINARY_DIR}/embedded)

# The documents, by layout name, in the order of the app's table of documents.
set(_layoutNames top bottom categorieslist categButton productslist searchfield prod_thumb
    prod_thumb2 prod_thumb1 productpage selColoSize cart cartline myaccountpage newuserpage
    addressedit recentstrip sortfilterline sortfilter orderrow orderlines orderline ordertotals)
set(_layoutFiles)
set(_layoutDepends)
foreach(name IN LISTS _layoutNames)
  list(APPEND _layoutFiles "${name}=${_layoutDir}/${name}.json")
  list(APPEND _layoutDepends ${_layoutDir}/${name}.json)
endforeach()

set(_layoutsSource ${_generatedDir}/EmbeddedLayoutsFiles.cpp)
add_custom_command(OUTPUT ${_layoutsSource}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_generatedDir}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_layoutsSource} -DHEADER=src/layouts/EmbeddedLayouts.hpp
          -DFUNCTION=EmbeddedLayouts::files "-DFILES=${_layoutFiles}" -P ${_layoutDir}/EmbedFiles.cmake
  DEPENDS ${_layoutDepends} ${_layoutDir}/EmbedFiles.cmake
  COMMENT "Embedding the layout documents" VERBATIM)

# The atlas is drawn at 2 pixels per unit; its map gives regions in those pixels.
set(_atlasPng ${_generatedDir}/ui.png)
add_custom_command(OUTPUT ${_atlasPng}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_generatedDir}
  COMMAND ${RSVG_CONVERT} --zoom=2 --format=png --output=${_atlasPng} ${_embeddedDir}/ui.svg
  DEPENDS ${_embeddedDir}/ui.svg
  COMMENT "Rendering the ui atlas" VERBATIM)

set(_assetsSource ${_generatedDir}/EmbeddedAssetsFiles.cpp)
set(_assetFiles "words=${_embeddedDir}/words.json" "ui=${_atlasPng}" "ui_xml=${_embeddedDir}/ui.xml")
add_custom_command(OUTPUT ${_assetsSource}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_assetsSource} -DHEADER=src/layouts/EmbeddedAssets.hpp
          -DFUNCTION=EmbeddedAssets::files "-DFILES=${_assetFiles}" -P ${_layoutDir}/EmbedFiles.cmake
  DEPENDS ${_embeddedDir}/words.json ${_atlasPng} ${_embeddedDir}/ui.xml ${_layoutDir}/EmbedFiles.cmake
  COMMENT "Embedding the words table and the ui atlas" VERBATIM)

target_sources(lumo_app PRIVATE ${_layoutsSource} ${_assetsSource})
