# cmake -DFROM=DATA_SET -DTO=FOLDER -P copy_demo.cmake: copies the data set's
# files and lists their paths, one a line, in FOLDER/files.txt.
file(REMOVE_RECURSE ${TO})
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*)
list(SORT files)
set(list "")
foreach(file ${files})
  configure_file(${FROM}/${file} ${TO}/${file} COPYONLY)
  string(APPEND list "${file}\n")
endforeach()
file(WRITE ${TO}/files.txt "${list}")
