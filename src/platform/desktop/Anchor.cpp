// The desktop back-end library; see the other files in this folder.
