# Puts the program folder's starting files in place, each only where the folder
# does not have it: the folder holds the user's maps, settings and logs, so a file
# that is there, whatever its date, is never replaced or touched, and a starting
# file the user removed comes back. Each copy goes to a hidden temporary name
# first and is renamed into place only when whole, so a build cut short leaves no
# half-written starting file (the next build writes the leftover anew).
#
#   cmake -DSTARTING_FILES=<data folder> -DPROGRAM_FOLDER=<folder> -P StartingFiles.cmake

if(NOT IS_DIRECTORY "${STARTING_FILES}" OR "${PROGRAM_FOLDER}" STREQUAL "")
  message(FATAL_ERROR "usage: cmake -DSTARTING_FILES=<folder> -DPROGRAM_FOLDER=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${STARTING_FILES}" "${STARTING_FILES}/*")
foreach(name IN LISTS names)
  set(target "${PROGRAM_FOLDER}/${name}")
  # A link the user put there counts as the file, even when it leads nowhere.
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    continue()
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  get_filename_component(leaf "${target}" NAME)
  set(part "${folder}/.${leaf}.starting.part")
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${STARTING_FILES}/${name}" "${part}")
  # A file that appeared while copying is the user's and stays.
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    file(REMOVE "${part}")
    continue()
  endif()
  file(RENAME "${part}" "${target}")
  message(STATUS "Starting file put in place: ${target}")
endforeach()
