# Reads the package's changelog (Debian's format), the one place a release's
# notes are written.

# Sets <var> to <text> with each character of <from> replaced by the one at
# the same place in <to>.
#   ovel_changelog_replace_each(<text> <from> <to> <var>)
function(ovel_changelog_replace_each text from to var)
  string(LENGTH "${from}" length)
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last})
    string(SUBSTRING "${from}" ${i} 1 a)
    string(SUBSTRING "${to}" ${i} 1 b)
    string(REPLACE "${a}" "${b}" text "${text}")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Sets <prefix>_COUNT to the number of entries and, for each entry <i> from 0
# (the top one), <prefix>_<i>_VERSION, <prefix>_<i>_DATE (YYYY-MM-DD, from
# the trailer line) and <prefix>_<i>_ITEMS (the entry's items, each joined
# into one line, a ";", "[" or "]" in them standing as an ASCII separator so
# that the list holds; ovel_changelog_text gives them back). A part it cannot
# find is left empty.
#   ovel_changelog_entries(<file> <prefix>)
function(ovel_changelog_entries file prefix)
  file(READ "${file}" text)
  string(ASCII 29 30 31 stand_ins)
  ovel_changelog_replace_each("${text}" "[];" "${stand_ins}" text)
  # A last line that ends an entry still without its trailer, with no date.
  string(APPEND text "\n -- ")
  string(REPLACE "\n" ";" lines "${text}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(count 0)
  set(version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
      set(version "${CMAKE_MATCH_1}")
      set(date "")
      set(items "")
      set(item "")
    elseif(version STREQUAL "")
      continue()
    elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      list(FIND months "${CMAKE_MATCH_2}" month)
      math(EXPR month "${month} + 1")
      set(day "${CMAKE_MATCH_1}")
      if(month GREATER 0)
        string(LENGTH "${day}" day_length)
        if(day_length EQUAL 1)
          set(day "0${day}")
        endif()
        if(month LESS 10)
          set(month "0${month}")
        endif()
        set(date "${CMAKE_MATCH_3}-${month}-${day}")
      endif()
    elseif(line MATCHES "^  \\* (.*)")
      list(APPEND items "${item}")
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)")
      string(APPEND item " ${CMAKE_MATCH_1}")
    endif()

    # An entry ends with its trailer line.
    if(line MATCHES "^ -- ")
      list(APPEND items "${item}")
      list(REMOVE_ITEM items "")
      set(${prefix}_${count}_VERSION "${version}" PARENT_SCOPE)
      set(${prefix}_${count}_DATE "${date}" PARENT_SCOPE)
      set(${prefix}_${count}_ITEMS "${items}" PARENT_SCOPE)
      math(EXPR count "${count} + 1")
      set(version "")
    endif()
  endforeach()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# Sets <var> to <item> of ovel_changelog_entries with its own ";", "[" and
# "]" again.
#   ovel_changelog_text(<item> <var>)
function(ovel_changelog_text item var)
  string(ASCII 29 30 31 stand_ins)
  ovel_changelog_replace_each("${item}" "${stand_ins}" "[];" item)
  set(${var} "${item}" PARENT_SCOPE)
endfunction()

# Sets <prefix>_VERSION and <prefix>_DATE of the top entry.
#   ovel_changelog_top(<file> <prefix>)
function(ovel_changelog_top file prefix)
  ovel_changelog_entries("${file}" entry)
  set(${prefix}_VERSION "${entry_0_VERSION}" PARENT_SCOPE)
  set(${prefix}_DATE "${entry_0_DATE}" PARENT_SCOPE)
endfunction()

# Sets <var> to the AppStream record's <release> elements, one per entry,
# newest first, each described by a paragraph and the entry's items as a
# list, XML-escaped. AppStream's style asks for a paragraph before a list and
# for no full stop at the end of an item.
#   ovel_appstream_releases(<file> <var>)
function(ovel_appstream_releases file var)
  ovel_changelog_entries("${file}" entry)
  set(xml "")
  if(entry_COUNT GREATER 0)
    math(EXPR last "${entry_COUNT} - 1")
    foreach(i RANGE ${last})
      set(notes "")
      foreach(item IN LISTS entry_${i}_ITEMS)
        string(REGEX REPLACE "\\.$" "" item "${item}")
        ovel_changelog_text("${item}" item)
        string(REPLACE "&" "&amp;" item "${item}")
        string(REPLACE "<" "&lt;" item "${item}")
        string(REPLACE ">" "&gt;" item "${item}")
        string(APPEND notes "          <li>${item}</li>\n")
      endforeach()
      string(APPEND xml "    <release version=\"${entry_${i}_VERSION}\" date=\"${entry_${i}_DATE}\">\n"
        "      <description>\n"
        "        <p>Changes for users in version ${entry_${i}_VERSION}:</p>\n"
        "        <ul>\n${notes}        </ul>\n"
        "      </description>\n"
        "    </release>\n")
    endforeach()
  endif()
  set(${var} "${xml}" PARENT_SCOPE)
endfunction()
